/*
 * Matches channels against a set of property bits and a language, and ticks or unticks the
 * matching top-level rows of a tree.
 */
#include "selection/UPropertyChecks.h"

#include "channels/UChannel.h"
#include "channels/UChannelInfo.h"
#include "document/UChannelTreeModel.h"

quint64 SubChannelChecks(quint64 checks) {
    return checks & SubChannelPropertiesMask;
}

// The sub-channel bits are tried on each sub-channel first, and one match is enough; otherwise the
// main channel is tested with the full set.
bool MatchesPropertyChecks(const TChannel& main, const std::vector<TChannel*>& subs, quint64 checks,
                           const QString& language) {
    const quint64 subChecks = SubChannelChecks(checks);
    if (subChecks != 0) {
        for (const TChannel* sub : subs)
            if (sub->HasAProperty(subChecks, language))
                return true;
    }
    return main.HasAProperty(checks, language);
}

int ApplyPropertyChecks(TChannelTreeModel& tree, quint64 checks, const QString& language,
                        bool check) {
    // Without any known property bit, nothing is changed and 0 is returned.
    if ((checks & AllPropertiesMask) == 0)
        return 0;
    return tree.SetCheckedWhere(
        [&tree, checks, &language](int row) {
            return MatchesPropertyChecks(*tree.ChannelAt(row), tree.SubChannelsAt(row), checks,
                                         language);
        },
        check);
}
