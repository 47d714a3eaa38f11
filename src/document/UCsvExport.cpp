#include "document/UCsvExport.h"

#include "channels/UChannel.h"
#include "channels/UChannelRec.h"
#include "channels/UChannelUtils.h"
#include "document/UChannelTreeModel.h"

#include <algorithm>
#include <array>
#include <charconv>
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

// The fields go into the file either as text (UTF-8 made from it) or, for names that are plain
// ASCII, as their stored bytes.
void AppendText(QByteArray& out, QStringView text) {
    AppendUtf8(out, text);
}

void AppendText(QByteArray& out, QByteArrayView ascii) {
    AppendBytes(out, ascii);
}

template <typename TView> bool NeedsQuotes(TView field) {
    for (const auto ch : field)
        if (ch == u',' || ch == u'"' || ch == u'\r' || ch == u'\n')
            return true;
    return false;
}

template <typename TView> bool LooksLikeFormula(TView text) {
    if (text.isEmpty())
        return false;
    const auto first = text.front();
    return first == u'=' || first == u'+' || first == u'-' || first == u'@' || first == u'\t' ||
           first == u'\r';
}

// Bytes at the end of out: growing the array and copying into it costs less than an append
// that must allow for the bytes being out's own.
char* Grow(QByteArray& out, qsizetype count) {
    const qsizetype at = out.size();
    out.resize(at + count);
    return out.data() + at;
}

// One field as Field() describes it, in UTF-8.
template <typename TView> void AppendField(QByteArray& out, TView text, bool isText) {
    const bool quoted = NeedsQuotes(text);
    if (quoted)
        out += '"';
    if (isText && LooksLikeFormula(text))
        out += '\'';
    if (!quoted) {
        AppendText(out, text);
        return;
    }
    for (auto from = text.begin();;) {
        const auto quote = std::find(from, text.end(), u'"');
        AppendText(out, TView(from, quote - from));
        if (quote == text.end())
            break;
        out += "\"\"";
        from = quote + 1;
    }
    out += '"';
}

// Writes the rows straight into the file's bytes: a row built as a list of small strings
// cost an export of 100,000 channels a quarter of a second in allocations.
class TRowWriter {
public:
    explicit TRowWriter(QByteArray& out) : FOut(out) {}

    void Text(QStringView text) {
        Next();
        AppendField(FOut, text, true);
    }
    // Fixed words, all ASCII: copied without a text of their own.
    void Text(QLatin1StringView text) {
        Next();
        AppendField(FOut, QByteArrayView(text.data(), text.size()), true);
    }
    // A name, category or root; most are plain ASCII and go over as their stored bytes.
    void Name(const TStoredName& name) {
        if (!name.IsAsciiText()) {
            Text(name.Text());
            return;
        }
        Next();
        AppendField(FOut, name.Bytes(), true);
    }
    // A field that needs no quoting: numbers and fixed words.
    void Plain(QByteArrayView text) {
        Next();
        std::copy(text.begin(), text.end(), Grow(FOut, text.size()));
    }
    void Number(qint64 value) {
        Next();
        AppendNumber(value);
    }
    // Tenths as a number with one decimal, a point whatever the user's locale.
    void Tenths(int tenths) {
        Next();
        AppendNumber(tenths / 10);
        FOut += '.';
        AppendNumber(tenths % 10);
    }
    // The audio PIDs of a channel and its tracks, one field.
    void AudioPids(const TChannel& main, const std::vector<TChannel*>& tracks) {
        Next();
        AppendNumber(main.Rec.TunerData.Audio_PID);
        for (const TChannel* track : tracks) {
            FOut += ' ';
            AppendNumber(track->Rec.TunerData.Audio_PID);
        }
    }
    void EndRow() {
        AppendBytes(FOut, "\r\n");
        FFirst = true;
    }

private:
    void Next() {
        if (!FFirst)
            FOut += ',';
        FFirst = false;
    }
    void AppendNumber(qint64 value) {
        char digits[24];
        char* end = std::to_chars(digits, digits + sizeof(digits), value).ptr;
        std::copy(digits, end, Grow(FOut, end - digits));
    }

    QByteArray& FOut;
    bool FFirst = true;
};

void WriteTuner(TRowWriter& row, const TChannel& c) {
    const QLatin1StringView tuner = CodeText(TunerTexts, c.Tuner());
    if (c.Modulation2())
        row.Text(QString(tuner + QLatin1Char('2')));
    else
        row.Text(tuner);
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
        static constexpr int Bandwidths[] = {6, 7, 8};
        row.Text(QString(QString::number(polarity < 3 ? Bandwidths[polarity] : 0) +
                         QStringLiteral(" MHz")));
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

void WriteRow(TRowWriter& row, const TChannelTreeModel& tree, int no) {
    const TChannel& c = *tree.ChannelAt(no);
    row.Number(no);
    row.Name(TStoredName(c, nfName));
    row.Name(TStoredName(c, nfCategory));
    row.Name(TStoredName(c, nfRoot));
    WriteTuner(row, c);
    if (c.Tuner() == ttIPTV)
        row.Plain(c.IPText().toLatin1());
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
    row.Text(c.Language());
    row.EndRow();
}

} // namespace

QString Field(const QString& text, bool isText) {
    QByteArray field;
    AppendField(field, QStringView(text), isText);
    return QString::fromUtf8(field);
}

QByteArray ChannelsAsCsv(const TChannelTreeModel& tree, bool checkedOnly) {
    QByteArray out = QByteArrayLiteral("\xEF\xBB\xBF");
    // About a hundred bytes a row: one allocation for most lists.
    out.reserve(128 * (qsizetype(tree.TopCount()) + 1));
    TRowWriter row(out);
    for (QLatin1StringView name : HeaderNames)
        row.Plain(QByteArrayView(name.data(), name.size()));
    row.EndRow();
    for (int no = 0; no < tree.TopCount(); ++no)
        if (!checkedOnly || tree.IsNodeChecked(no))
            WriteRow(row, tree, no);
    return out;
}

} // namespace CsvExport
