#pragma once

#include "channels/UChannelColumns.h"

#include <QString>

#include <vector>

class TChannel;

// The filter above the channel tree: a channel shows when its name, category or root (and,
// when asked, a shown column's value) contains the text, whatever the case of its letters.
class TChannelFilter {
public:
    TChannelFilter() = default;
    TChannelFilter(const QString& text, std::vector<TChannelColumn> columns = {});

    bool IsOn() const { return !FText.isEmpty(); }
    const QString& Text() const { return FText; }
    // audioTracks: the node's further audio tracks, for the column that counts them.
    bool Matches(const TChannel& channel, int audioTracks = 0) const;

private:
    QString FText;
    std::vector<TChannelColumn> FColumns;
    // The text in small ASCII letters, when it is ASCII: then the stored bytes are searched
    // without decoding a name (ASCII reads the same in every code page the lists use).
    QByteArray FAscii;
    bool FIsAscii = false;
};
