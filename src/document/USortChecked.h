#pragma once

#include "channels/UChannelColumns.h"

#include <QString>

#include <optional>

class TChannelTreeModel;

// What "Sort Checked By..." sorts the ticked channels by.
enum TSortKey : int {
    skName,         // natural order by the locale's collation: "Channel 2" before "Channel 10"
    skNumber,       // the channel number (the place in the list)
    skCategory,     // natural order, as names
    skRoot,         // natural order, as names
    skTunerType,    // cable, satellite, terrestrial, ATSC, IPTV, stream
    skFrequency,    // the frequency field (IPTV: the address)
    skServiceId,    // the service ID
    skEncryption,   // free-to-air first
    skTvBeforeRadio // TV channels first
};
inline constexpr int SortKeyCount = skTvBeforeRadio + 1;

// The key as the user reads it.
QString SortKeyName(TSortKey key);

// Sorts the ticked top-level nodes by key among the rows they hold: the first ticked row
// gets the first channel in the new order, and so on; unticked nodes keep their rows and
// audio tracks go with their channel. Equal keys keep their order, also descending.
// Returns whether the order changed.
bool SortChecked(TChannelTreeModel& tree, TSortKey key, bool descending);

// The key that sorts by what a column of the tree shows; none for a column without one.
std::optional<TSortKey> SortKeyOfColumn(TChannelColumn column);
