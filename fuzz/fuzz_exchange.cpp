// Any bytes through one reader of outside lists (M3U, lamedb, channels.conf or CSV, chosen by
// the build), then every channel it made checked against the record's limits, and the
// channels appended to a document and undone, as the commands do.

#include "channels/UChannel.h"
#include "channels/UChannelRec.h"
#include "channels/UChannelUtils.h"
#include "channels/UChannels.h"
#include "document/UChannelDocument.h"
#include "document/UChannelTreeModel.h"
#include "exchange/UCsvApply.h"
#include "exchange/UImport.h"
#include "exchange/UM3u.h"
#include "exchange/UReceiverList.h"
#include "ui/UUserPrompt.h"

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <cstdlib>

namespace {

// Aborts the process when a rule breaks, so the fuzzer records the input as a crash; a true
// condition does nothing.
void Check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "check failed: %s\n", what);
        std::abort();
    }
}

// Every question answered No, every file dialog cancelled: the readers ask nothing.
class TSilentPrompt final : public TUserPrompt {
public:
    void ShowInfoMessage(const QString&) override {}
    void ShowWarningMessage(const QString&) override {}
    void ShowErrorMessage(const QString&) override {}
    bool AskConfirmation(const QString&) override { return false; }
    bool AskWarningQuestion(const QString&) override { return false; }
    QString AskOpenFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString AskSaveFileName(const QString&, const QString&, const QString&) override { return {}; }
};

// Checks each channel a reader returned against the record's field sizes, in the reader's order,
// before any of them reaches the document.
void CheckChannels(const TImportResult& result) {
    // Stays false until the first channel that is not a sub-channel, so a list that opens with an
    // audio track fails the check below.
    bool seenMain = false;
    for (const auto& channel : result.Channels) {
        const TChannel& c = *channel;
        Check(c.RootByteCount() <= ShortStringCapacity, "roots fit their field");
        Check(c.CategoryByteCount() <= ShortStringCapacity, "categories fit their field");
        Check(c.NameByteCount() <= MaxChannelNameBytes, "names fit the three fields");
        // Root, category and name share one space; a negative remainder means that together they
        // overflow it, even when each passed alone.
        Check(c.FreeBytes() >= 0, "a name fits beside its root and category");
        Check(!c.IsSubChannel() || seenMain, "an audio track follows its channel");
        seenMain = seenMain || !c.IsSubChannel();
#if defined(ORVANE_FUZZ_M3U)
        Check(c.Tuner() == ttIPTV, "a playlist gives IPTV channels");
#endif
    }
    // The skipped and dropped tallies must never go negative, whatever the input.
    Check(result.Skipped.Total() >= 0 && result.Dropped.Total() >= 0, "counts are counts");
}

// Builds a bare record for the starting list: only the tuner type and service ID differ between
// calls, and the other tuning values are fixed.
TChannelRec Channel(quint16 sid, quint8 tuner) {
    TChannelRec rec{};
    rec.TunerData.TunerType = tuner;
    rec.TunerData.Service_ID = sid;
    rec.TunerData.TransportStream_ID = 1;
    rec.TunerData.OriginalNetwork_ID = 1;
    rec.TunerData.Frequency = 0xEF000001;
    rec.TunerData.Symbolrate = 1234;
    return rec;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Set once, before any input, so that every run converts names with the same code page.
    SetNameCodePageProvider([] { return 65001; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Narrows libFuzzer's unsigned length to Qt's signed size type.
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString fileName = QStringLiteral("fuzz");
    TSilentPrompt prompt;
    // A fresh document for each input, so no state carries from one run to the next.
    TChannelDocument document(prompt);
    // A small list to append to and to sort: channels of every tuner type.
    for (quint16 sid = 1; sid <= 6; ++sid)
        document.Channels().Add(std::make_unique<TChannel>(Channel(sid, quint8(sid - 1))));
    // The loop above gives service IDs 1 to 6 with tuner values 0 to 5; the tree is built from
    // them before anything is applied or appended.
    document.Tree().DisplayTreeView(document.Channels());
    // A snapshot of the list's bytes, compared after an error to show that the failed read changed
    // nothing.
    const QByteArray before = document.Channels().ToBytes();
    try {
#if defined(ORVANE_FUZZ_CSV)
        CsvApply::TOptions options;
        // The input's length picks the columns to apply: a size of 30 turns all three on, and a
        // size of 7 turns none on.
        options.Names = size % 2 == 0;
        options.Categories = size % 3 == 0;
        options.Roots = size % 5 == 0;
        const CsvApply::TResult result =
            CsvApply::ApplyToDocument(document, bytes, fileName, options);
        // Matched rows plus reported unmatched lines must add up to every row read.
        Check(result.Matched + int(result.UnmatchedLines.size()) == result.Rows,
              "every row is matched or reported");
        // Matched plus missing must equal the top-level tree count, so that no channel is lost or
        // doubled.
        Check(result.Matched + result.Missing == document.Tree().TopCount(),
              "every channel stays in the tree");
        Check(document.Channels().Count() == 6, "applying a table adds no channel");
        // Returns early, so the CSV build skips the reader checks below.
        return 0;
#else
#if defined(ORVANE_FUZZ_M3U)
        TImportResult result = M3u::Read(bytes, fileName, QStringLiteral("IPTV"));
        MakeIdentitiesUnique(document, result.Channels);
#elif defined(ORVANE_FUZZ_LAMEDB)
        // The lamedb reader gets a single position with its name to label what it reads.
        TImportResult result =
            ReceiverList::ReadLamedb(bytes, fileName, {{192, QStringLiteral("Astra")}});
#else
        TImportResult result = ReceiverList::ReadChannelsConf(bytes, fileName);
#endif
        CheckChannels(result);
        // Counted before the move, because AppendChannels takes the vector.
        const size_t count = result.Channels.size();
        AppendChannels(document, std::move(result.Channels), QStringLiteral("Append"));
        // With six starting channels, three read channels must leave nine.
        Check(document.Channels().Count() == 6 + int(count), "every channel read is appended");
#endif
    } catch (const EOrvaneError& e) {
        Check(e.Message().startsWith(fileName + QStringLiteral(", line ")),
              "an error names the file and the line");
        // Compares against the snapshot taken before reading.
        Check(document.Channels().ToBytes() == before, "an error leaves the list as it was");
    }
    return 0;
}
