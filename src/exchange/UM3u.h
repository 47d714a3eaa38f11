#pragma once

// Extended M3U playlists: the IPTV channels of a playlist as channels of the list, and the
// list as a playlist that IPTV players and SAT>IP clients open.

#include "document/UByteWriter.h"
#include "exchange/UImport.h"

#include <QByteArray>
#include <QString>

class TChannelTreeModel;

namespace M3u {

// A udp:// or rtp:// address as the viewer's IPTV record holds it.
struct TStreamAddress {
    quint32 Address = 0;
    quint32 Port = 0;
    // The sender of a source-specific multicast; 0 for none.
    quint32 Source = 0;
    bool Rtp = false;
};

// Why an address is not one the record can hold; empty when it is. Each reason is one
// line of the report, so addresses that fail alike count together.
QString ParseStreamAddress(const QString& url, TStreamAddress& address);

// The playlist's IPTV entries as unticked channels under the root given, in file order.
// Raises EImportError naming the file and line for text that is no playlist.
TImportResult Read(const QByteArray& bytes, const QString& fileName, const QString& root);

struct TWriteResult {
    // The playlist, from the Write that gives it whole.
    QByteArray Bytes;
    int Written = 0;
    // Channels that no address could be written for, by why.
    TReasonCounts Skipped;
};

// The tree's main channels (all or the ticked ones) in tree order: IPTV channels with their
// own address, the others as SAT>IP addresses of the server named ("192.168.1.5", a host
// with a port, or a whole "http://host:port/" base); without a server those are skipped.
// The playlist's bytes go to the sink in pieces of about pieceSize bytes as they are written,
// so that a long list's file is written as it is made instead of built whole in memory first.
TWriteResult Write(const TChannelTreeModel& tree, bool checkedOnly, const QString& satIpServer,
                   TByteSink sink, qsizetype pieceSize = TByteWriter::DefaultPieceSize);
// The same, with the playlist whole in Bytes, made in one piece.
TWriteResult Write(const TChannelTreeModel& tree, bool checkedOnly, const QString& satIpServer);

// The base of the server's addresses: the text with "rtsp://" in front and "/" after when
// it names no scheme.
QString SatIpBase(const QString& server);

} // namespace M3u
