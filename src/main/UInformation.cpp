/*
 * Builds the text of the information window as a list of coloured, optionally bold runs, then
 * hands them to the window. CountTree walks the top-level rows of the tree once and gathers every
 * count. InformationRuns turns the program version, file name, file ID and version, and those
 * counts into runs in display order. FillInformation sets the tab stop first, then adds each run
 * in order.
 */
#include "main/UInformation.h"

#include "channels/UChannel.h"
#include "channels/UChannels.h"
#include "document/UChannelTreeModel.h"
#include "help/UTextInfo.h"
#include "settings/USettings.h"

#include <QCoreApplication>
#include <array>

namespace {

const QString CRLF = QStringLiteral("\r\n");

struct TCounts {
    int Main = 0;
    int Encrypted = 0;
    int Sub = 0;
    int TV = 0;
    int Radio = 0;
    // By tuner type 0..5, and the second generation of types 0..2.
    std::array<int, 6> ByTuner{};
    std::array<int, 3> SecondGeneration{};
};

// Each top-level row is one main channel, and its audio tracks add to Sub. Every main is either TV
// or radio, so TV + Radio equals Main.
TCounts CountTree(const TChannelTreeModel& tree) {
    TCounts counts;
    counts.Main = tree.TopCount();
    for (int row = 0; row < tree.TopCount(); ++row) {
        const TChannel* c = tree.ChannelAt(row);
        counts.Sub += static_cast<int>(tree.SubChannelsAt(row).size());
        if (c->IsEncrypted())
            ++counts.Encrypted;
        if (c->IsVideo())
            ++counts.TV;
        else
            ++counts.Radio;
        const int tuner = c->Tuner();
        if (tuner < static_cast<int>(counts.ByTuner.size()))
            ++counts.ByTuner[static_cast<size_t>(tuner)];
        // Only tuners 0 to 2 have a second generation. For example, a tuner-1 channel with
        // Modulation2 set adds to both ByTuner[1] and SecondGeneration[1].
        if (tuner < static_cast<int>(counts.SecondGeneration.size()) && c->Modulation2())
            ++counts.SecondGeneration[static_cast<size_t>(tuner)];
    }
    return counts;
}

} // namespace

std::vector<TInfoRun> InformationRuns(const TChannels& channels, const TChannelTreeModel& tree,
                                      const QString& fileName) {
    const QColor black(Qt::black);
    const QColor red(Qt::red);
    const QColor blue(Qt::blue);
    std::vector<TInfoRun> runs;
    auto add = [&runs](const QString& text, const QColor& color, bool bold) {
        runs.push_back({text, color, bold});
    };
    auto number = [](int n) { return QString::number(n); };

    add(QStringLiteral("Orvane ") + QLatin1String(OrvaneVersion) + CRLF, black, true);
    // An empty tree shows only the version line and "<no channels>", with no ID and no counts.
    if (tree.IsEmpty()) {
        add(CRLF + QCoreApplication::translate("TInformation", "File: <no channels>") + CRLF + CRLF,
            black, false);
        return runs;
    }
    add(CRLF + QCoreApplication::translate("TInformation", "File: ") + fileName + CRLF + CRLF,
        black, false);

    add(QCoreApplication::translate("TInformation", "File ID: "), black, false);
    // The tab puts "File Version" at the tab stop that FillInformation sets.
    add(channels.ID() + QLatin1Char('\t'), red, true);
    add(QCoreApplication::translate("TInformation", "File Version: "), black, false);
    add(channels.Version() + CRLF + CRLF, blue, true);

    const TCounts counts = CountTree(tree);
    add(QCoreApplication::translate("TInformation", "Main channels = ") + number(counts.Main) +
            CRLF + QCoreApplication::translate("TInformation", "Encrypted Main channels = ") +
            number(counts.Encrypted) + CRLF +
            QCoreApplication::translate("TInformation", "Sub channels = ") + number(counts.Sub) +
            CRLF + CRLF + QCoreApplication::translate("TInformation", "TV channels = ") +
            number(counts.TV) + CRLF +
            QCoreApplication::translate("TInformation", "Radio channels = ") +
            number(counts.Radio) + CRLF + CRLF,
        black, false);

    static constexpr const char* TotalLabels[3] = {
        "DVB-C (total):   ", "DVB-S (total):   ", "DVB-T (total):   "};
    static constexpr const char* SecondLabels[3] = {"DVB-C2:   ", "DVB-S2:   ", "DVB-T2:   "};
    // Indices 0 to 2 pair with the DVB-C, DVB-S and DVB-T labels. Each line shows the total, then
    // a tab, then the second-generation count.
    for (size_t t = 0; t < 3; ++t) {
        add(QLatin1String(TotalLabels[t]), blue, true);
        add(number(counts.ByTuner[t]) + QLatin1Char('\t'), black, false);
        add(QLatin1String(SecondLabels[t]), red, true);
        add(number(counts.SecondGeneration[t]) + CRLF, black, false);
    }
    static constexpr const char* OtherLabels[3] = {"ATSC:   ", "IPTV:   ", "Stream:   "};
    // t + 3 maps indices 3 to 5 onto the ATSC, IPTV and Stream labels.
    for (size_t t = 0; t < 3; ++t) {
        add(QLatin1String(OtherLabels[t]), blue, true);
        add(number(counts.ByTuner[t + 3]) + CRLF, black, false);
    }
    return runs;
}

void FillInformation(TfrmInfo& window, const std::vector<TInfoRun>& runs) {
    // Set before any text is added, so every '\t' in the runs aligns at 150.
    window.SetTabStops({150.0});
    for (const TInfoRun& run : runs)
        window.AddText(run.Text, run.Color, run.Bold);
}
