#pragma once

#include <QCoreApplication>
#include <QString>

class QWidget;
class TChannelDocument;

// The File menu's commands that bring lists in from other programs and devices and write the
// list out for them: each asks for its file and its few choices, runs the area's readers or
// writers, and tells the user what it took and what it left out.
class TExchangeCommands {
    Q_DECLARE_TR_FUNCTIONS(TExchangeCommands)

public:
    TExchangeCommands(TChannelDocument& document, QWidget* parent);

    // "Append M3U Playlist...": the playlist's udp:// and rtp:// entries, ticked, one undo step.
    void AppendM3u();
    // "Export M3U...": the ticked or all channels as a playlist.
    void ExportM3u();
    // "Export PDF...": the ticked or all channels as a printable table.
    void ExportPdf();
    // "Apply CSV...": the order (and, as chosen, the names) of a table as "Export..." writes
    // it, one undo step.
    void ApplyCsv();
    // "Append Receiver List...": an Enigma2 lamedb (with satellites.xml beside it when there
    // is one) or a VDR channels.conf, ticked, one undo step.
    void AppendReceiverList();

private:
    // The file to write, with the extension added when none was typed; empty when the user
    // cancelled or declined to replace it.
    QString AskTarget(const QString& title, const QString& filter, const QString& extension);

    TChannelDocument& FDocument;
    QWidget* FParent;
};
