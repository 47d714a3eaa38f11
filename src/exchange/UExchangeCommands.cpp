/*
 * Runs the exchange commands on one document. Each command asks for a file, collects its choices
 * in a TfrmExchangeOptions dialog, runs the matching reader or writer, and shows a report. The
 * imports read the whole file and parse it before AppendChannels touches the list, so a parse
 * error, which is thrown, leaves the document unchanged. The exports get their target from
 * AskTarget, build their output and then write it through a staged or atomic file. The CSV command
 * hands reading, checking and applying to CsvApply::ApplyToDocument.
 */
#include "exchange/UExchangeCommands.h"

#include "channels/UChannel.h"
#include "document/UChannelDocument.h"
#include "document/UChannelTreeModel.h"
#include "exchange/UCsvApply.h"
#include "exchange/UExchangeOptions.h"
#include "exchange/UImport.h"
#include "exchange/UM3u.h"
#include "exchange/UPdfExport.h"
#include "exchange/UReceiverList.h"
#include "platform/UAtomicFile.h"
#include "settings/USettings.h"
#include "ui/UMessages.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// A file that cannot be opened throws EFOpenError with the native path and the system's reason, so
// it is never mistaken for an empty file.
QByteArray ReadWhole(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError(TExchange::tr("Cannot open file %1: %2")
                              .arg(QDir::toNativeSeparators(path), file.errorString()));
    return file.readAll();
}

// The "&" marks the keyboard shortcut. One ticked channel gets the singular text, and three give
// "&Only the 3 ticked channels".
QString TickedLabel(int ticked) {
    return ticked == 1 ? TExchangeCommands::tr("&Only the ticked channel")
                       : TExchangeCommands::tr("&Only the %1 ticked channels").arg(ticked);
}

QString ExportedText(int count) {
    return count == 1 ? TExchangeCommands::tr("Exported: 1 channel.")
                      : TExchangeCommands::tr("Exported: %1 channels.").arg(count);
}

} // namespace

// Only a reference to the document is kept, so the document must outlive these commands. The
// parent is passed to every dialog they open.
TExchangeCommands::TExchangeCommands(TChannelDocument& document, QWidget* parent)
    : FDocument(document), FParent(parent) {
}

// The extension is added only when the typed name has no suffix, so "list" becomes "list.m3u" but
// "list.txt" stays as it is. The existence check runs after that, so the overwrite question
// concerns the file that will really be written. It is skipped when ConfirmOverwriteFile is off.
QString TExchangeCommands::AskTarget(const QString& title, const QString& filter,
                                     const QString& extension) {
    QString path = AskSaveFileName(FParent, title, Settings().DefaultWorkFolder, filter);
    if (path.isEmpty())
        return path;
    if (QFileInfo(path).suffix().isEmpty())
        path += u'.' + extension;
    if (QFile::exists(path) && Settings().ConfirmOverwriteFile &&
        !AskWarningQuestion(tr("File %1 exists! Overwrite?").arg(QDir::toNativeSeparators(path))))
        return QString();
    return path;
}

// The root typed in the dialog is trimmed before it reaches the reader.
void TExchangeCommands::AppendM3u() {
    const QString path =
        AskOpenFileName(FParent, tr("Append M3U Playlist"), Settings().DefaultWorkFolder,
                        tr("M3U playlist (*.m3u *.m3u8);;All files (*)"));
    if (path.isEmpty())
        return;
    TfrmExchangeOptions options(tr("Append M3U Playlist"), FParent);
    options.AddText("edtRoot", tr("&Root of the new channels:"), QStringLiteral("IPTV"));
    if (options.exec() != QDialog::Accepted)
        return;
    // Read whole first: a file that is no playlist leaves the list as it was.
    TImportResult result = M3u::Read(ReadWhole(path), path, options.Text("edtRoot").trimmed());
    // Gives playlist entries that have no IDs, or whose IDs clash with the list or with each
    // other, fresh identities before they are added.
    MakeIdentitiesUnique(FDocument, result.Channels);
    // The report must be built before AppendChannels takes the channels; after the move,
    // result.Channels no longer holds them to count.
    const QString report = ImportReportText(path, result);
    AppendChannels(FDocument, std::move(result.Channels), tr("Append M3U Playlist"));
    ShowInfoMessage(report);
}

// With an empty tree, the command returns without a dialog.
void TExchangeCommands::ExportM3u() {
    TChannelTreeModel& tree = FDocument.Tree();
    if (tree.IsEmpty())
        return;
    const int ticked = tree.CheckedCount();
    TfrmExchangeOptions options(tr("Export M3U"), FParent);
    // With nothing ticked, the box is unchecked and greyed out, so every channel is written.
    options.AddCheck("chbTickedOnly", TickedLabel(ticked), ticked > 0, ticked > 0);
    options.AddText("edtServer", tr("&SAT>IP server for the other channels:"), QString());
    if (options.exec() != QDialog::Accepted)
        return;
    const QString path =
        AskTarget(tr("Export M3U"), tr("M3U playlist (*.m3u)"), QStringLiteral("m3u"));
    if (path.isEmpty())
        return;
    // M3u::Write hands its output over piece by piece through the callback; Commit is reached only
    // after Write has returned.
    TStagedFileWriter file(path);
    const M3u::TWriteResult result =
        M3u::Write(tree, options.IsChecked("chbTickedOnly"), options.Text("edtServer"),
                   [&file](QByteArrayView piece) { file.Write(piece); });
    file.Finish().Commit();
    QString report =
        QDir::toNativeSeparators(path) + QStringLiteral("\r\n") + ExportedText(result.Written);
    // The left-out part appears only when something was skipped, with one line per reason, such as
    // "2 × reason".
    if (!result.Skipped.IsEmpty()) {
        report +=
            QStringLiteral("\r\n\r\n") +
            (result.Skipped.Total() == 1 ? tr("Left out: 1 channel")
                                         : tr("Left out: %1 channels").arg(result.Skipped.Total()));
        for (const auto& [reason, count] : result.Skipped.Items())
            report +=
                QStringLiteral("\r\n  ") + QString::number(count) + QStringLiteral(" × ") + reason;
    }
    ShowInfoMessage(report);
}

// The PDF is built in memory as result.Bytes and then written in one call.
void TExchangeCommands::ExportPdf() {
    TChannelTreeModel& tree = FDocument.Tree();
    if (tree.IsEmpty())
        return;
    const int ticked = tree.CheckedCount();
    TfrmExchangeOptions options(tr("Export PDF"), FParent);
    options.AddCheck("chbTickedOnly", TickedLabel(ticked), ticked > 0, ticked > 0);
    // An unsaved document offers "Channel list" as the title. Otherwise the file name without its
    // last suffix is used, so "a.b.c" gives "a.b".
    const QString listName = FDocument.FileName().isEmpty()
                                 ? tr("Channel list")
                                 : QFileInfo(FDocument.FileName()).completeBaseName();
    options.AddText("edtTitle", tr("&Title:"), listName);
    // The font size is limited to 6 to 28 points and starts at 10.
    options.AddNumber("edtFontSize", tr("&Font size (points):"), 6, 28, 10);
    if (options.exec() != QDialog::Accepted)
        return;
    const QString path =
        AskTarget(tr("Export PDF"), tr("PDF document (*.pdf)"), QStringLiteral("pdf"));
    if (path.isEmpty())
        return;
    TPdfOptions pdf;
    pdf.Title = options.Text("edtTitle");
    pdf.FontSize = options.Number("edtFontSize");
    pdf.Date = QDateTime::currentDateTime();
    const TPdfResult result = ChannelsAsPdf(tree, options.IsChecked("chbTickedOnly"), pdf);
    WriteFileAtomically(path, result.Bytes);
    ShowInfoMessage(QDir::toNativeSeparators(path) + QStringLiteral("\r\n") +
                    ExportedText(result.Channels) + QStringLiteral("\r\n") +
                    tr("Pages: %1").arg(result.Pages));
}

// With an empty tree, there is nothing to reorder, so the command returns before asking for a
// file.
void TExchangeCommands::ApplyCsv() {
    if (FDocument.Tree().IsEmpty())
        return;
    const QString path = AskOpenFileName(FParent, tr("Apply CSV"), Settings().DefaultWorkFolder,
                                         tr("CSV file (*.csv *.txt);;All files (*)"));
    if (path.isEmpty())
        return;
    TfrmExchangeOptions options(tr("Apply CSV"), FParent);
    // All three boxes start off, so by default only the table's order is taken over.
    options.AddCheck("chbNames", tr("Take the table's channel &names"), false);
    options.AddCheck("chbCategories", tr("Take the table's &categories"), false);
    options.AddCheck("chbRoots", tr("Take the table's &roots"), false);
    if (options.exec() != QDialog::Accepted)
        return;
    CsvApply::TOptions what;
    what.Names = options.IsChecked("chbNames");
    what.Categories = options.IsChecked("chbCategories");
    what.Roots = options.IsChecked("chbRoots");
    // Reading, checking and applying happen inside ApplyToDocument as one undo step; its
    // exceptions pass on to the caller.
    const CsvApply::TResult result =
        CsvApply::ApplyToDocument(FDocument, ReadWhole(path), path, what);
    ShowInfoMessage(CsvApply::ReportText(path, result));
}

// The format is chosen by content through IsLamedb, not by file name.
void TExchangeCommands::AppendReceiverList() {
    const QString path =
        AskOpenFileName(FParent, tr("Append Receiver List"), Settings().DefaultWorkFolder,
                        tr("Receiver lists (lamedb channels.conf *.conf);;All files (*)"));
    if (path.isEmpty())
        return;
    // Everything is read and checked before the list grows.
    const QByteArray bytes = ReadWhole(path);
    TImportResult result;
    if (ReceiverList::IsLamedb(bytes)) {
        // satellites.xml is looked for only in the folder of the chosen file. When it is absent,
        // the satellite names stay empty and the lamedb is still read.
        const QString xml = QFileInfo(path).dir().filePath(QStringLiteral("satellites.xml"));
        ReceiverList::TSatelliteNames satellites;
        if (QFile::exists(xml))
            satellites = ReceiverList::ReadSatellitesXml(ReadWhole(xml), xml);
        result = ReceiverList::ReadLamedb(bytes, path, satellites);
    } else {
        result = ReceiverList::ReadChannelsConf(bytes, path);
    }
    const QString report = ImportReportText(path, result);
    AppendChannels(FDocument, std::move(result.Channels), tr("Append Receiver List"));
    ShowInfoMessage(report);
}
