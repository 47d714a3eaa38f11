/*
 * Finds and replaces text in one name field of the tree's top-level channels, first as a preview
 * and then by writing it. PreviewReplace runs the rule on each channel (or only the ticked ones),
 * recording the old and new text, the bytes left and the first problem found, and it also tests
 * the channel's audio tracks. ApplyReplace then stores only the changes that have no problem and
 * runs the same rule again on those channels' tracks. TReplacer compiles the rule once per pass,
 * and FieldText, BytesLeftWith and Store read, measure and write the chosen field.
 */
#include "document/UNameReplace.h"

#include "channels/UChannel.h"
#include "channels/UChannelRec.h"
#include "channels/UChannelUtils.h"
#include "document/UChannelTreeModel.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <algorithm>

namespace {

// Applies a TReplaceRule either as plain text or as a regular expression; the expression is
// compiled once, in the constructor.
class TReplacer {
public:
    explicit TReplacer(const TReplaceRule& rule) : FRule(rule) {
        if (rule.RegExp) {
            FExpression.setPattern(rule.Find);
            if (!rule.CaseSensitive)
                FExpression.setPatternOptions(QRegularExpression::CaseInsensitiveOption);
            FExpression.optimize();
        }
    }

    // A plain-text rule is always valid; only a regular expression can fail to compile.
    bool IsValid() const { return !FRule.RegExp || FExpression.isValid(); }
    QString Error() const { return FExpression.errorString(); }

    QString Apply(QString text) const {
        if (FRule.Find.isEmpty())
            return text;
        if (FRule.RegExp)
            return text.replace(FExpression, FRule.Replace);
        return text.replace(FRule.Find, FRule.Replace,
                            FRule.CaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
    }

private:
    // Held by reference, so the rule must outlive the replacer; in both callers it is their own
    // parameter, which lasts the whole pass.
    const TReplaceRule& FRule;
    QRegularExpression FExpression;
};

QString FieldText(const TChannel& c, TNameField field) {
    switch (field) {
    case nfCategory:
        return c.Category();
    case nfRoot:
        return c.Root();
    default:
        return c.Name();
    }
}

// The bytes left with text of `bytes` bytes in the field (see TReplaceChange::BytesLeft).
int BytesLeftWith(const TChannel& c, TNameField field, int bytes) {
    // Each byte count is the field's stored size, except for the field being replaced, which takes
    // the new size: replacing the category with 12 bytes measures the root and the name as stored
    // and the category as 12.
    const int r = field == nfRoot ? bytes : c.RootByteCount();
    const int k = field == nfCategory ? bytes : c.CategoryByteCount();
    const int n = field == nfName ? bytes : c.NameByteCount();
    int left = FreeNameByteCount(r, k, n);
    // Root and category also have their own limit of ShortStringCapacity bytes, so their result is
    // the tighter of the two room counts; the name is limited only by the room the three fields
    // share.
    if (field != nfName)
        left = std::min(left, ShortStringCapacity - bytes);
    return left;
}

void Store(TChannel& c, TNameField field, const QString& text) {
    switch (field) {
    case nfCategory:
        c.SetCategoryEncoded(EncodeName(text), text);
        break;
    case nfRoot:
        c.SetRootEncoded(EncodeName(text), text);
        break;
    default:
        c.SetName(text);
        break;
    }
}

} // namespace

TReplacePreview PreviewReplace(const TChannelTreeModel& tree, const TReplaceRule& rule) {
    TReplacePreview preview;
    const TReplacer replacer(rule);
    // An expression that does not compile yields only the error, with no changes.
    if (!replacer.IsValid()) {
        preview.Error = replacer.Error();
        return preview;
    }
    if (rule.Find.isEmpty())
        return preview;
    for (int row = 0; row < tree.TopCount(); ++row) {
        if (rule.CheckedOnly && !tree.IsNodeChecked(row))
            continue;
        const TChannel& c = *tree.ChannelAt(row);
        TReplaceChange change;
        change.Old = FieldText(c, rule.Field);
        change.New = replacer.Apply(change.Old);
        // Unchanged channels are left out, so Changes holds only the rows the rule alters.
        if (change.New == change.Old)
            continue;
        change.Row = row;
        change.BytesLeft = BytesLeftWith(c, rule.Field, NameByteLength(change.New));
        // Only the first problem is kept, checked in this order: unstorable characters, an empty
        // name, too many bytes; only a channel with none of these has its audio tracks tested.
        if (!UnstorableNameCharacters(change.New).isEmpty())
            change.Problem = rpUnstorable;
        else if (rule.Field == nfName && change.New.isEmpty())
            change.Problem = rpEmptyName;
        else if (change.BytesLeft < 0)
            change.Problem = rpTooLong;
        else {
            // One track whose new text is unstorable or does not fit marks the whole channel,
            // since applying writes the channel and its tracks together.
            for (const TChannel* track : tree.SubChannelsAt(row)) {
                const QString text = replacer.Apply(FieldText(*track, rule.Field));
                if (!UnstorableNameCharacters(text).isEmpty() ||
                    BytesLeftWith(*track, rule.Field, NameByteLength(text)) < 0) {
                    change.Problem = rpTrackTooLong;
                    break;
                }
            }
        }
        if (change.Problem == rpNone)
            ++preview.Applicable;
        preview.Changes.push_back(std::move(change));
    }
    return preview;
}

int ApplyReplace(TChannelTreeModel& tree, const TReplaceRule& rule,
                 const TReplacePreview& preview) {
    // The main channel gets the text recorded in the preview, while the tracks' texts are computed
    // again here with the same rule.
    const TReplacer replacer(rule);
    int changed = 0;
    for (const TReplaceChange& change : preview.Changes) {
        if (change.Problem != rpNone)
            continue;
        Store(*tree.ChannelAt(change.Row), rule.Field, change.New);
        for (TChannel* track : tree.SubChannelsAt(change.Row)) {
            const QString old = FieldText(*track, rule.Field);
            const QString text = replacer.Apply(old);
            if (text != old)
                Store(*track, rule.Field, text);
        }
        ++changed;
    }
    // The tree's shown names are refreshed once, and only when something was written.
    if (changed > 0)
        tree.ChangeTreeViewNames();
    return changed;
}

QString ReplaceProblemText(TReplaceProblem problem) {
    switch (problem) {
    case rpTooLong:
        return QCoreApplication::translate("TNameReplace", "Too long");
    case rpUnstorable:
        return QCoreApplication::translate("TNameReplace", "Not in the code page");
    case rpEmptyName:
        return QCoreApplication::translate("TNameReplace", "Empty name");
    case rpTrackTooLong:
        return QCoreApplication::translate("TNameReplace", "An audio track's name does not fit");
    default:
        return QString();
    }
}
