#pragma once

// The columns a channel tree can show beside its node text: values of the channel's record,
// as the channel information shows them. Showing a column changes no byte.

#include <QString>
#include <QStringList>

#include <vector>

class TChannel;

enum TChannelColumn {
    ccName,
    ccCategory,
    ccRoot,
    ccTunerType,
    ccFrequency,
    ccPolarisation,
    ccSymbolRate,
    ccOrbitalPosition,
    ccServiceID,
    ccTransportStreamID,
    ccNetworkID,
    ccVideoPID,
    ccAudioPID,
    ccEncrypted,
    ccTVRadio,
    ccGroup,
    ccLanguage,
    ccAudioTracks,
    // The mark of a comparison with another list (the tree fills it in).
    ccComparison,
    ChannelColumnCount
};

// The column's header, in the user's language.
QString ChannelColumnCaption(TChannelColumn column);
// The column's name in the settings file (never translated).
QString ChannelColumnKey(TChannelColumn column);
// The column of a settings name; -1 for a name no column has.
int ChannelColumnOfKey(const QString& key);

// The columns a settings value names, in its order, each once; unknown names are skipped.
std::vector<TChannelColumn> ChannelColumnsFromKeys(const QString& value);
QString ChannelColumnsToKeys(const std::vector<TChannelColumn>& columns);

// The channel's value in the column. audioTracks: the node's further audio tracks (for
// ccAudioTracks), -1 for a node that is itself an audio track.
QString ChannelColumnText(const TChannel& channel, TChannelColumn column, int audioTracks);
