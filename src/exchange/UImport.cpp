/*
 * Holds helpers shared by the importers: raising errors with file and line, counting skipped or
 * dropped entries by reason, writing the import report, cutting names to the record's byte limits,
 * giving new channels identities no other channel holds, and appending them as one list change. A
 * reader fills a TImportResult; the command may then call MakeIdentitiesUnique, builds the report
 * and finally calls AppendChannels, which takes the channels.
 */
#include "exchange/UImport.h"

#include "channels/UChannel.h"
#include "channels/UChannelRec.h"
#include "channels/UChannelUtils.h"
#include "channels/UChannels.h"
#include "document/UChannelDocument.h"
#include "document/UChannelTreeModel.h"

#include <QDir>
#include <QSet>

#include <algorithm>

void RaiseImportError(const QString& fileName, int line, const QString& what) {
    throw EImportError(TExchange::tr("%1, line %2: %3")
                           .arg(QDir::toNativeSeparators(fileName))
                           .arg(line)
                           .arg(what));
}

// A linear search keeps the reasons in the order they were first seen. A repeated reason adds to
// its count, so Add("x", 2) and then Add("x", 3) leave x at 5.
void TReasonCounts::Add(const QString& reason, int count) {
    for (auto& item : FCounts)
        if (item.first == reason) {
            item.second += count;
            return;
        }
    FCounts.emplace_back(reason, count);
}

int TReasonCounts::Total() const {
    int total = 0;
    for (const auto& item : FCounts)
        total += item.second;
    return total;
}

// A reason that was never added counts as 0.
int TReasonCounts::Count(const QString& reason) const {
    for (const auto& item : FCounts)
        if (item.first == reason)
            return item.second;
    return 0;
}

// The skipped and not-kept sections appear only when they have entries.
QString ImportReportText(const QString& fileName, const TImportResult& result) {
    // Audio tracks come with their channels and are not counted apart.
    const auto channels = std::count_if(result.Channels.begin(), result.Channels.end(),
                                        [](const auto& c) { return !c->IsSubChannel(); });
    QString text = QDir::toNativeSeparators(fileName) + QStringLiteral("\r\n") +
                   (channels == 1 ? TExchange::tr("Appended: 1 channel, ticked.")
                                  : TExchange::tr("Appended: %1 channels, ticked.").arg(channels));
    if (!result.Skipped.IsEmpty()) {
        text += QStringLiteral("\r\n\r\n") +
                (result.Skipped.Total() == 1
                     ? TExchange::tr("Skipped: 1 entry")
                     : TExchange::tr("Skipped: %1 entries").arg(result.Skipped.Total()));
        for (const auto& [reason, count] : result.Skipped.Items())
            text +=
                QStringLiteral("\r\n  ") + QString::number(count) + QStringLiteral(" × ") + reason;
    }
    if (!result.Dropped.IsEmpty()) {
        text += QStringLiteral("\r\n\r\n") + TExchange::tr("Not kept (the record has no room):");
        for (const auto& [field, count] : result.Dropped.Items())
            text +=
                QStringLiteral("\r\n  ") + field + QStringLiteral(": ") +
                (count == 1 ? TExchange::tr("1 channel") : TExchange::tr("%1 channels").arg(count));
    }
    return text;
}

QString CutToBytes(const QString& text, int maxBytes) {
    if (NameByteLength(text) <= maxBytes)
        return text;
    // Characters take one to four bytes: start from a guess and step back, never splitting a
    // surrogate pair.
    QString cut = text.left(maxBytes);
    // Each character takes at least one byte, so the first maxBytes UTF-16 units always hold at
    // least as much as fits. Units are then removed one at a time until the text fits. A maxBytes
    // of 0 gives an empty string.
    while (!cut.isEmpty() && NameByteLength(cut) > maxBytes) {
        cut.chop(1);
        if (!cut.isEmpty() && cut.back().isHighSurrogate())
            cut.chop(1);
    }
    return cut;
}

bool SetNamesCut(TChannel& channel, const QString& root, const QString& category,
                 const QString& name) {
    // Root and category are each cut to ShortStringCapacity first, and the name gets whatever room
    // their cut lengths leave.
    const QString fitRoot = CutToBytes(root, ShortStringCapacity);
    const QString fitCategory = CutToBytes(category, ShortStringCapacity);
    const int r = NameByteLength(fitRoot);
    const int c = NameByteLength(fitCategory);
    // The room a name has beside them: its own field and the usable tails.
    const int room = FreeNameByteCount(r, c, 0);
    const QString fitName = CutToBytes(name, room);
    // Empty names first, so that no intermediate state is refused.
    channel.SetName(QString());
    channel.SetRoot(fitRoot);
    channel.SetCategory(fitCategory);
    channel.SetName(fitName);
    // Returns true when any of the three had to be shortened.
    return fitRoot != root || fitCategory != category || fitName != name;
}

void NoteUnstorableNames(TReasonCounts& dropped, const QString& root, const QString& category,
                         const QString& name) {
    // Adds one entry for each call in which any of the three texts has such a letter, however many
    // letters that is.
    if (!UnstorableNameCharacters(root + category + name).isEmpty())
        dropped.Add(TExchange::tr("letters the code page cannot hold (stored as \"?\")"));
}

namespace {

// Packs the SID into bits 0 to 15, the TID into bits 16 to 31, the NID into bits 32 to 47, and the
// low byte of tuner + 1 into bits 48 to 55. For example, SID 5, TID 0, NID 1 and tuner 0 give
// 281479271677957. The search below compares this with EPGChannelID values, so it relies on the
// two packing alike.
qint64 IdentityWith(const TChannel& channel, quint16 sid, quint16 tid, quint16 nid) {
    return qint64(sid) + (qint64(tid) << 16) + (qint64(nid) << 32) +
           (qint64((channel.Tuner() + 1) & 0xFF) << 48);
}

} // namespace

// Imported channels keep their own IDs when at least one is non-zero and the identity is still
// free. Otherwise they keep their NID and get the next free SID, counting from 1 with TID 0. When
// the SID wraps past 65535, it restarts at 1 and the TID goes up by one. nextSid carries over from
// one channel to the next, so each search picks up where the last one ended. Every identity handed
// out joins taken, so two imported channels with the same IDs cannot both keep them.
void MakeIdentitiesUnique(TChannelDocument& document,
                          std::vector<std::unique_ptr<TChannel>>& channels) {
    QSet<qint64> taken;
    const TChannels& list = document.Channels();
    taken.reserve(list.Count() + qsizetype(channels.size()));
    for (const auto& channel : list.Channels())
        taken.insert(channel->EPGChannelID());
    quint16 nextSid = 1;
    quint16 tid = 0;
    for (auto& channel : channels) {
        if (channel->IsSubChannel())
            continue; // tracks share their channel's identity
        const qint64 own = channel->EPGChannelID();
        const bool hasIds = channel->SID() != 0 || channel->TID() != 0 || channel->NID() != 0;
        if (hasIds && !taken.contains(own)) {
            taken.insert(own);
            continue;
        }
        const quint16 nid = channel->NID();
        while (taken.contains(IdentityWith(*channel, nextSid, tid, nid))) {
            if (++nextSid == 0) {
                nextSid = 1;
                ++tid;
            }
        }
        channel->Rec.TunerData.Service_ID = nextSid;
        channel->Rec.TunerData.TransportStream_ID = tid;
        taken.insert(channel->EPGChannelID());
    }
}

// An empty vector returns 0 and records no change. Otherwise all channels are added under one
// TListChange with the given caption, ticked and in the normal state. The return value counts
// audio tracks too, while NoteMoved is given only the main channels.
int AppendChannels(TChannelDocument& document, std::vector<std::unique_ptr<TChannel>> channels,
                   const QString& caption) {
    if (channels.empty())
        return 0;
    const int count = int(channels.size());
    TListChange change(document, caption);
    TChannels& list = document.Channels();
    const int first = list.Count();
    int mains = 0;
    for (auto& channel : channels) {
        channel->IsChecked = true;
        channel->State = csNormal;
        mains += channel->IsSubChannel() ? 0 : 1;
        list.Add(std::move(channel));
    }
    // The tree is told to add the channels from index first on, which is the old end of the list.
    document.Tree().AddAppendedToTree(list, first);
    // The user sees at once what came in: at the end of a long list it would be out of view.
    document.NoteMoved(list.Channel(first), mains);
    Q_EMIT document.ChannelsChanged();
    return count;
}
