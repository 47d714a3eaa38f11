/*
 * Decides whether a channel passes the tree filter. The constructor trims the text and, when it is
 * pure ASCII, keeps a lower-case byte copy; Matches then searches the stored name bytes with that
 * copy, or else does case-insensitive searches of the decoded name, category, root and the chosen
 * columns.
 */
#include "document/UChannelFilter.h"

#include "channels/UChannel.h"
#include "channels/UChannelUtils.h"

#include <algorithm>

namespace {

// Code pages whose second byte of a character may be an ASCII letter: there the stored bytes
// cannot be searched for ASCII text.
bool IsDoubleByteCodePage(int codePage) {
    return codePage == 932 || codePage == 936 || codePage == 949 || codePage == 950 ||
           codePage == 1361 || codePage == 54936;
}

} // namespace

TChannelFilter::TChannelFilter(const QString& text, std::vector<TChannelColumn> columns)
    : FText(text.trimmed()), FColumns(std::move(columns)) {
    FIsAscii = std::all_of(FText.begin(), FText.end(), [](QChar c) { return c.unicode() < 0x80; });
    // Every character is below 0x80 here, so toLatin1 loses nothing.
    if (FIsAscii)
        FAscii = FText.toLatin1().toLower();
}

bool TChannelFilter::Matches(const TChannel& channel, int audioTracks) const {
    if (FText.isEmpty())
        return true;
    const auto has = [this](const QString& value) {
        return value.contains(FText, Qt::CaseInsensitive);
    };
    // The byte search is taken only when the text is ASCII and the name code page is single-byte;
    // otherwise the three decoded strings are searched.
    const bool names = FIsAscii && !IsDoubleByteCodePage(NameCodePage())
                           ? channel.NamesContainAscii(FAscii)
                           : has(channel.Name()) || has(channel.Category()) || has(channel.Root());
    if (names)
        return true;
    for (TChannelColumn column : FColumns)
        if (has(ChannelColumnText(channel, column, audioTracks)))
            return true;
    return false;
}
