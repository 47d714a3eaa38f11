#include "BenchExchange.h"

#include "document/UChannelDocument.h"
#include "document/UChannelTreeModel.h"
#include "document/UCsvExport.h"
#include "main/UMain.h"
#include "platform/UAtomicFile.h"
#include "ui/UMessages.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace {

constexpr int Entries = 10000;

// Accepts the options window of the command as soon as it is up, with a SAT>IP server named
// where it asks for one, so that every channel gets an address.
void AcceptNextModal(int triesLeft = 200) {
    QTimer::singleShot(0, qApp, [triesLeft] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            if (auto* server = dialog->findChild<QLineEdit*>(QStringLiteral("edtServer")))
                server->setText(QStringLiteral("192.168.1.5"));
            dialog->accept();
        } else if (triesLeft > 0) {
            AcceptNextModal(triesLeft - 1);
        }
    });
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

bool Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

QByteArray Playlist() {
    QByteArray out = "#EXTM3U\r\n";
    for (int i = 0; i < Entries; ++i)
        out +=
            QStringLiteral("#EXTINF:-1 tvg-id=\"ch%1\" group-title=\"Group %2\",IPTV Channel %1\r\n"
                           "udp://@239.%3.%4.%5:%6\r\n")
                .arg(i)
                .arg(i % 40)
                .arg(i / 65536 % 256)
                .arg(i / 256 % 256)
                .arg(i % 256)
                .arg(1234 + i % 7)
                .toUtf8();
    return out;
}

QByteArray Lamedb() {
    QByteArray out = "eDVB services /4/\ntransponders\n";
    const int transponders = 100;
    for (int t = 0; t < transponders; ++t)
        out += QStringLiteral("00c00000:%1:0001\n\ts %2:22000000:%3:2:192:2:0:1:2:0:2\n/\n")
                   .arg(t + 1, 4, 16, QLatin1Char('0'))
                   .arg(10700000 + t * 19000)
                   .arg(t % 2)
                   .toLatin1();
    out += "end\nservices\n";
    for (int i = 0; i < Entries; ++i)
        out += QStringLiteral("%1:00c00000:%2:0001:1:0\nService %3\np:Provider %4,c:00%5,"
                              "c:01%6,c:02%7\n")
                   .arg(i + 1, 4, 16, QLatin1Char('0'))
                   .arg(i % transponders + 1, 4, 16, QLatin1Char('0'))
                   .arg(i)
                   .arg(i % 30)
                   .arg(100 + i % 4000, 4, 16, QLatin1Char('0'))
                   .arg(101 + i % 4000, 4, 16, QLatin1Char('0'))
                   .arg(102 + i % 4000, 4, 16, QLatin1Char('0'))
                   .toLatin1();
    return out + "end\n";
}

QByteArray ChannelsConf() {
    QByteArray out;
    for (int i = 0; i < Entries; ++i)
        out += QStringLiteral("Service %1;Provider %2:%3:HC23M5O35S1:S19.2E:22000:%4=27:%5=deu@3,"
                              "%6=eng@3:%7:0:%8:1:%9:0\n")
                   .arg(i)
                   .arg(i % 30)
                   .arg(10700 + i % 2000)
                   .arg(100 + i % 4000)
                   .arg(101 + i % 4000)
                   .arg(102 + i % 4000)
                   .arg(103 + i % 4000)
                   .arg(i % 65535 + 1)
                   .arg(i / 65535 + 1)
                   .toLatin1();
    return out;
}

// The header and every tenth channel of the list, last first: 10,000 rows of a list of
// 100,000, each matched and moved.
QByteArray Table(const TChannelTreeModel& tree) {
    const QList<QByteArray> lines = CsvExport::ChannelsAsCsv(tree, false).split('\n');
    QByteArray out = lines.value(0) + '\n';
    const int rows = int(lines.size()) - 2;
    const int step = qMax(1, rows / Entries);
    for (int row = rows - 1, taken = 0; row >= 0 && taken < Entries; row -= step, ++taken)
        out += lines[row + 1] + '\n';
    return out;
}

} // namespace

void BenchExchange(TExchangeBenchHost& host, int n, const QString& listPath) {
    TChannelDocument& document = host.Main.Document();
    const auto import = [&](const char* name, const char* action, const QString& file,
                            bool withOptions) {
        if (!host.Wanted(name))
            return;
        const double ms = host.Measure(
            [&] {
                host.Open(listPath);
                TDialogSeam::ClearShown();
                TDialogSeam::AddFileName(file);
            },
            [&] {
                if (withOptions)
                    AcceptNextModal();
                host.Fire(action);
            });
        if (!document.IsModified())
            host.Note(QStringLiteral("ERROR: %1 changed nothing (%2)")
                          .arg(QLatin1String(action), TDialogSeam::ShownTexts().join(u" | ")));
        host.Report(name, n, ms);
    };

    const QString m3u = host.Folder + QStringLiteral("/bench.m3u");
    const QString lamedb = host.Folder + QStringLiteral("/enigma2/lamedb");
    const QString conf = host.Folder + QStringLiteral("/channels.conf");
    const QString csv = host.Folder + QStringLiteral("/bench.csv");
    Write(m3u, Playlist());
    QDir().mkpath(QFileInfo(lamedb).path());
    Write(lamedb, Lamedb());
    Write(conf, ChannelsConf());
    host.Open(listPath);
    Write(csv, Table(host.Main.Tree()));

    import("append-m3u", "actAppendM3u", m3u, true);
    import("append-lamedb", "actAppendReceiverList", lamedb, false);
    import("append-channels-conf", "actAppendReceiverList", conf, false);
    import("apply-csv", "actApplyCsv", csv, true);

    // Exports of the whole list, and for each the time to write as many bytes the way every
    // file is written (read back, flushed to the disk). The flush to the disk swings by more
    // than the export's own work from one moment to the next, so each export run is followed by
    // a run of the write: slow and quick moments of the disk fall on both alike. An untimed
    // export first gives the size and leaves both with the same warm caches. asks: the command
    // opens a window of options first.
    const auto exportCommand = [&](const char* name, const char* action, const QString& file,
                                   bool asks) {
        if (!host.Wanted(name))
            return;
        host.Open(listPath);
        const auto setup = [&] {
            QFile::remove(file);
            TDialogSeam::AddFileName(file);
        };
        const auto run = [&] {
            if (asks)
                AcceptNextModal();
            host.Fire(action);
        };
        host.MeasureOnce(setup, run);
        const QByteArray bytes(QFileInfo(file).size(), 'x');
        std::vector<double> times, writeTimes, ratios;
        for (int i = 0; i < host.Runs; ++i) {
            times.push_back(host.MeasureOnce(setup, run));
            writeTimes.push_back(host.MeasureOnce([&] { QFile::remove(file); },
                                                  [&] { WriteFileAtomically(file, bytes); }));
            ratios.push_back(writeTimes.back() > 0 ? times.back() / writeTimes.back() : 0.0);
        }
        const double ms = Median(times);
        const double writeMs = Median(writeTimes);
        const auto [fewest, most] = std::minmax_element(ratios.begin(), ratios.end());
        host.Report(name, n, ms);
        host.Note(QStringLiteral("%1 at %2 channels: %3 bytes, %4 ms against %5 ms to write them "
                                 "(%6 times; %7 to %8 in the pairs of runs)")
                      .arg(QLatin1String(name))
                      .arg(n)
                      .arg(bytes.size())
                      .arg(ms, 0, 'f', 1)
                      .arg(writeMs, 0, 'f', 1)
                      .arg(writeMs > 0 ? ms / writeMs : 0.0, 0, 'f', 1)
                      .arg(*fewest, 0, 'f', 1)
                      .arg(*most, 0, 'f', 1));
        QFile::remove(file);
    };
    // CSV of the whole list: with nothing ticked there is no question.
    exportCommand("export", "actExport", host.Folder + QStringLiteral("/out.csv"), false);
    exportCommand("export-m3u", "actExportM3u", host.Folder + QStringLiteral("/out.m3u"), true);
    exportCommand("export-pdf", "actExportPdf", host.Folder + QStringLiteral("/out.pdf"), true);
}
