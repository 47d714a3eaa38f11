#include "document/UCsvExport.h"

#include "channels/UChannel.h"
#include "channels/UChannelRec.h"
#include "channels/UChannelUtils.h"
#include "document/UByteWriter.h"
#include "document/UChannelTreeModel.h"

#include "platform/UCodePages.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <vector>

namespace CsvExport {

namespace {

constexpr std::array<QLatin1StringView, 18> HeaderNames = {
    QLatin1StringView("No"),
    QLatin1StringView("Name"),
    QLatin1StringView("Category"),
    QLatin1StringView("Root"),
    QLatin1StringView("Tuner Type"),
    QLatin1StringView("Frequency"),
    QLatin1StringView("Symbol Rate"),
    QLatin1StringView("Polarisation/Modulation"),
    QLatin1StringView("Orbital Position"),
    QLatin1StringView("NID"),
    QLatin1StringView("TID"),
    QLatin1StringView("SID"),
    QLatin1StringView("Audio PIDs"),
    QLatin1StringView("Video PID"),
    QLatin1StringView("Encrypted"),
    QLatin1StringView("Radio/TV"),
    QLatin1StringView("Group"),
    QLatin1StringView("Language"),
};

template <std::size_t N>
QLatin1StringView CodeText(const std::array<QLatin1StringView, N>& table, unsigned code) {
    return code < N ? table[code] : QLatin1StringView("Unknown");
}

constexpr std::array<QLatin1StringView, 6> TunerTexts = {
    QLatin1StringView("DVB-C"), QLatin1StringView("DVB-S"),
    QLatin1StringView("DVB-T"), QLatin1StringView("ATSC"),
    QLatin1StringView("IPTV"),  QLatin1StringView("Stream (URL, DVBViewer GE)"),
};
constexpr std::array<QLatin1StringView, 6> CableModulationTexts = {
    QLatin1StringView("Auto"),  QLatin1StringView("16QAM"),  QLatin1StringView("32QAM"),
    QLatin1StringView("64QAM"), QLatin1StringView("128QAM"), QLatin1StringView("256QAM"),
};
constexpr std::array<QLatin1StringView, 4> PolarisationTexts = {
    QLatin1StringView("horizontal"),
    QLatin1StringView("vertical"),
    QLatin1StringView("circular left"),
    QLatin1StringView("circular right"),
};

bool NeedsQuotes(QByteArrayView field) {
    for (const char ch : field)
        if (ch == ',' || ch == '"' || ch == '\r' || ch == '\n')
            return true;
    return false;
}

bool LooksLikeFormula(QByteArrayView text) {
    if (text.isEmpty())
        return false;
    const char first = text.front();
    return first == '=' || first == '+' || first == '-' || first == '@' || first == '\t' ||
           first == '\r';
}

// Writes the rows straight into the file's bytes, every field as UTF-8 bytes: a row built as
// a list of small strings cost an export of 100,000 channels a quarter of a second in
// allocations. UTF-8 keeps the characters that quoting looks for as the ASCII bytes they are,
// and no other character has such a byte, so the rules read the same on the bytes.
class TRowWriter {
public:
    explicit TRowWriter(QByteArray& out)
        : FOut(out), FAsciiNamesAreText(CodePageReadsAsciiAsItself(NameCodePage())) {}

    // A field as Field() describes it, from its UTF-8 bytes.
    void Text(QByteArrayView utf8, bool isText = true) {
        Next();
        // Quotes around, an apostrophe, and each quote doubled.
        char* at = FOut.Room(2 * utf8.size() + 3);
        const bool quoted = NeedsQuotes(utf8);
        if (quoted)
            *at++ = '"';
        if (isText && LooksLikeFormula(utf8))
            *at++ = '\'';
        if (!quoted) {
            at = std::copy(utf8.begin(), utf8.end(), at);
        } else {
            for (const char ch : utf8) {
                *at++ = ch;
                if (ch == '"')
                    *at++ = '"';
            }
            *at++ = '"';
        }
        FOut.Advance(at);
    }
    void Text(QLatin1StringView ascii) { Text(QByteArrayView(ascii.data(), ascii.size())); }
    // A name, category or root; most are plain ASCII and go over as their stored bytes.
    void Name(const TStoredName& name) {
        if (FAsciiNamesAreText && IsAscii(name.Bytes()))
            Text(name.Bytes());
        else
            Text(Utf8(name.Text()));
    }
    // A field that needs no quoting: numbers and fixed words.
    void Plain(QByteArrayView text) {
        Next();
        FOut.Put(text);
    }
    void Number(qint64 value) {
        Next();
        FOut.PutNumber(value);
    }
    // Tenths as a number with one decimal, a point whatever the user's locale.
    void Tenths(int tenths) {
        Next();
        FOut.PutNumber(tenths / 10);
        FOut.Put('.');
        FOut.PutNumber(tenths % 10);
    }
    // An IPv4 address in dotted decimal.
    void Address(quint32 ip) {
        Next();
        for (int shift = 24; shift >= 0; shift -= 8) {
            FOut.PutNumber((ip >> shift) & 0xFF);
            if (shift > 0)
                FOut.Put('.');
        }
    }
    // The audio PIDs of a channel and its tracks, one field.
    void AudioPids(const TChannel& main, const std::vector<TChannel*>& tracks) {
        Next();
        FOut.PutNumber(main.Rec.TunerData.Audio_PID);
        for (const TChannel* track : tracks) {
            FOut.Put(' ');
            FOut.PutNumber(track->Rec.TunerData.Audio_PID);
        }
    }
    void EndRow() {
        FOut.Put("\r\n");
        FFirst = true;
    }
    // The text in UTF-8, in a buffer of the writer's that the next call overwrites.
    QByteArrayView Utf8(QStringView text) { return FUtf8.Encode(text); }

private:
    static bool IsAscii(QByteArrayView bytes) {
        quint8 all = 0;
        for (const char b : bytes)
            all |= quint8(b);
        return all < 0x80;
    }
    void Next() {
        if (!FFirst)
            FOut.Put(',');
        FFirst = false;
    }

    TByteWriter FOut;
    bool FFirst = true;
    const bool FAsciiNamesAreText;
    TUtf8Buffer FUtf8;
};

void WriteTuner(TRowWriter& row, const TChannel& c) {
    const QLatin1StringView tuner = CodeText(TunerTexts, c.Tuner());
    if (!c.Modulation2()) {
        row.Text(tuner);
        return;
    }
    // "DVB-S2": the second generation only exists for the first three tuner types.
    std::array<char, 8> text{};
    const qsizetype length = std::min<qsizetype>(tuner.size(), text.size() - 1);
    std::copy_n(tuner.data(), length, text.data());
    text[size_t(length)] = '2';
    row.Text(QByteArrayView(text.data(), length + 1));
}

void WritePolarity(TRowWriter& row, const TChannel& c) {
    const quint8 polarity = c.Rec.TunerData.Polarity;
    switch (c.Tuner()) {
    case ttCable:
        row.Text(CodeText(CableModulationTexts, polarity));
        break;
    case ttSatellite:
        row.Text(CodeText(PolarisationTexts, polarity));
        break;
    case ttTerrestrial: {
        static constexpr std::array<QLatin1StringView, 3> Bandwidths = {
            QLatin1StringView("6 MHz"), QLatin1StringView("7 MHz"), QLatin1StringView("8 MHz")};
        row.Text(polarity < 3 ? Bandwidths[polarity] : QLatin1StringView("0 MHz"));
        break;
    }
    default:
        // ATSC and streams do not use the byte; for IPTV it is part of the source address.
        row.Plain({});
    }
}

void WriteOrbital(TRowWriter& row, const TChannel& c) {
    const quint16 position = c.Rec.TunerData.OrbitalPos;
    if (c.Tuner() != ttSatellite)
        row.Number(position);
    else if (position == 0)
        row.Plain({});
    else
        // Tenths of a degree, as in every other number here.
        row.Tenths(position);
}

// The language codes of a list are few: each is decoded from the system code page once.
class TLanguages {
public:
    QByteArrayView Of(const TChannel& c, TRowWriter& row) {
        quint32 code = 0;
        std::memcpy(&code, c.Rec.TunerData.Language, sizeof c.Rec.TunerData.Language);
        auto it = FUtf8.constFind(code);
        if (it == FUtf8.cend())
            it = FUtf8.insert(code, row.Utf8(c.Language()).toByteArray());
        return it.value();
    }

private:
    QHash<quint32, QByteArray> FUtf8;
};

void WriteRow(TRowWriter& row, TLanguages& languages, const TChannelTreeModel& tree, int no) {
    const TChannel& c = *tree.ChannelAt(no);
    row.Number(no);
    row.Name(TStoredName(c, nfName));
    row.Name(TStoredName(c, nfCategory));
    row.Name(TStoredName(c, nfRoot));
    WriteTuner(row, c);
    if (c.Tuner() == ttIPTV)
        row.Address(c.IPInt());
    else
        row.Number(c.Rec.TunerData.Frequency);
    row.Number(c.Rec.TunerData.Symbolrate);
    WritePolarity(row, c);
    WriteOrbital(row, c);
    row.Number(c.NID());
    row.Number(c.TID());
    row.Number(c.SID());
    row.AudioPids(c, tree.SubChannelsAt(no));
    row.Number(c.Rec.TunerData.Video_PID);
    row.Plain(c.IsEncrypted() ? "Yes" : "No");
    row.Plain(c.IsVideo() ? "TV" : "Radio");
    const quint8 group = c.Group();
    const char groupLetter = group < 8 ? char('A' + group) : 'X';
    row.Plain(QByteArrayView(&groupLetter, 1));
    row.Text(languages.Of(c, row));
    row.EndRow();
}

} // namespace

QString Field(const QString& text, bool isText) {
    QByteArray field;
    {
        TRowWriter row(field);
        row.Text(text.toUtf8(), isText);
    }
    return QString::fromUtf8(field);
}

QByteArray ChannelsAsCsv(const TChannelTreeModel& tree, bool checkedOnly) {
    QByteArray out = QByteArrayLiteral("\xEF\xBB\xBF");
    // About a hundred bytes a row: one allocation for most lists.
    out.reserve(128 * (qsizetype(tree.TopCount()) + 1));
    {
        TRowWriter row(out);
        for (QLatin1StringView name : HeaderNames)
            row.Plain(QByteArrayView(name.data(), name.size()));
        row.EndRow();
        TLanguages languages;
        for (int no = 0; no < tree.TopCount(); ++no)
            if (!checkedOnly || tree.IsNodeChecked(no))
                WriteRow(row, languages, tree, no);
    }
    return out;
}

} // namespace CsvExport
