#include "document/UCsvExport.h"

#include "channels/UChannel.h"
#include "channels/UChannelRec.h"
#include "channels/UChannelUtils.h"
#include "document/UByteWriter.h"
#include "document/UChannelTreeModel.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <bit>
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

// The bytes for which a field needs quotes.
constexpr std::array<bool, 256> QuotedBytes = [] {
    std::array<bool, 256> bytes{};
    for (const char ch : {',', '"', '\r', '\n'})
        bytes[quint8(ch)] = true;
    return bytes;
}();

constexpr bool NeedsQuotes(QByteArrayView field) {
    // Looked up, with no early exit: a name is read in a few instructions a byte.
    bool needs = false;
    for (const char ch : field)
        needs |= QuotedBytes[quint8(ch)];
    return needs;
}

constexpr bool LooksLikeFormula(QByteArrayView text) {
    if (text.isEmpty())
        return false;
    const char first = text.front();
    return first == '=' || first == '+' || first == '-' || first == '@' || first == '\t' ||
           first == '\r';
}

// How many bytes a text field of that many UTF-8 bytes takes at most: quotes around, an
// apostrophe, and each quote doubled.
constexpr qsizetype FieldRoom(qsizetype utf8Size) {
    return 2 * utf8Size + 3;
}

// Writes a row's fields, every field as UTF-8 bytes, through a cursor into room reserved for
// the whole row: a row built as a list of small strings cost an export of 100,000 channels a
// quarter of a second in allocations, and a check of the room for each of its eighteen fields
// still cost as much as writing them. UTF-8 keeps the characters that quoting looks for as the
// ASCII bytes they are, and no other character has such a byte, so the rules read the same on
// the bytes.
class TRowCursor {
public:
    explicit TRowCursor(char* at) : FAt(at) {}
    char* End() const { return FAt; }

    // A field as Field() describes it; it takes FieldRoom(utf8.size()) bytes at most.
    void Text(QByteArrayView utf8, bool isText = true) {
        Next();
        const bool quoted = NeedsQuotes(utf8);
        if (quoted)
            *FAt++ = '"';
        if (isText && LooksLikeFormula(utf8))
            *FAt++ = '\'';
        if (!quoted) {
            FAt = std::copy(utf8.begin(), utf8.end(), FAt);
        } else {
            for (const char ch : utf8) {
                *FAt++ = ch;
                if (ch == '"')
                    *FAt++ = '"';
            }
            *FAt++ = '"';
        }
    }
    void Text(QLatin1StringView ascii) { Text(QByteArrayView(ascii.data(), ascii.size())); }
    // A field that needs no quoting: numbers, fixed words and fields made before.
    void Plain(QByteArrayView text) {
        Next();
        FAt = std::copy(text.begin(), text.end(), FAt);
    }
    void Plain(QLatin1StringView ascii) { Plain(QByteArrayView(ascii.data(), ascii.size())); }
    void Number(quint32 value) {
        Next();
        PutNumber(value);
    }
    // Tenths as a number with one decimal, a point whatever the user's locale.
    void Tenths(quint32 tenths) {
        Next();
        PutNumber(tenths / 10);
        *FAt++ = '.';
        PutNumber(tenths % 10);
    }
    // An IPv4 address in dotted decimal.
    void Address(quint32 ip) {
        Next();
        for (int shift = 24; shift >= 0; shift -= 8) {
            PutNumber((ip >> shift) & 0xFF);
            if (shift > 0)
                *FAt++ = '.';
        }
    }
    // The audio PIDs of a channel and its tracks, one field.
    void AudioPids(const TChannel& main, const std::vector<TChannel*>& tracks) {
        Next();
        PutNumber(main.Rec.TunerData.Audio_PID);
        for (const TChannel* track : tracks) {
            *FAt++ = ' ';
            PutNumber(track->Rec.TunerData.Audio_PID);
        }
    }
    void EndRow() {
        *FAt++ = '\r';
        *FAt++ = '\n';
    }

private:
    void Next() {
        if (!FFirst)
            *FAt++ = ',';
        FFirst = false;
    }
    // Written here rather than by std::to_chars, whose call for each of a million short
    // numbers cost more than their digits.
    // The digits are counted from the number's highest bit and written two at a time, from
    // the last: a loop over the powers of ten and a division for each digit were an eighth of
    // the work of a row.
    void PutNumber(quint32 value) {
        // Below 8 the guess is 0, and every such number, 0 too, has one digit.
        static constexpr std::array<quint32, 10> Powers = {
            0, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};
        static constexpr std::array<char, 200> Pairs = [] {
            std::array<char, 200> pairs{};
            for (size_t i = 0; i < 100; ++i) {
                pairs[2 * i] = char('0' + i / 10);
                pairs[2 * i + 1] = char('0' + i % 10);
            }
            return pairs;
        }();
        // 1233 / 4096 is just above log10(2): the digits of the highest power of two below
        // the number, or one fewer.
        const size_t guess = (size_t(std::bit_width(value)) * 1233) >> 12;
        const size_t digits = guess + (value >= Powers[guess] ? 1 : 0);
        FAt += digits;
        char* at = FAt;
        while (value >= 100) {
            at -= 2;
            std::memcpy(at, &Pairs[2 * (value % 100)], 2);
            value /= 100;
        }
        if (value >= 10) {
            at -= 2;
            std::memcpy(at, &Pairs[2 * value], 2);
        } else {
            *--at = char('0' + value);
        }
    }

    char* FAt;
    bool FFirst = true;
};

// Makes field the field of a text, quoted as it must be. The array keeps its memory from one
// field to the next.
void MakeField(QByteArray& field, QByteArrayView utf8, bool isText = true) {
    field.resize(FieldRoom(utf8.size()));
    TRowCursor cursor(field.data());
    cursor.Text(utf8, isText);
    field.truncate(cursor.End() - field.constData());
}

QByteArray FieldOf(QByteArrayView utf8, bool isText = true) {
    QByteArray field;
    MakeField(field, utf8, isText);
    return field;
}

QByteArray FieldOf(QLatin1StringView ascii) {
    return FieldOf(QByteArrayView(ascii.data(), ascii.size()));
}

// The field of each tuner type, made once: a few words, one of them quoted, that each row
// scanned for quotes again.
class TTunerFields {
public:
    TTunerFields() {
        for (size_t type = 0; type < TunerTexts.size(); ++type)
            FFields[type] = FieldOf(TunerTexts[type]);
        // "DVB-S2": the second generation only exists for the first three tuner types.
        for (size_t type = 0; type < FSecondGeneration.size(); ++type)
            FSecondGeneration[type] =
                FieldOf(QByteArray(TunerTexts[type].data(), TunerTexts[type].size()).append('2'));
    }

    QByteArrayView Of(quint8 type, bool secondGeneration) const {
        if (secondGeneration)
            return FSecondGeneration[type];
        return type < FFields.size() ? FFields[type] : FUnknown;
    }

private:
    std::array<QByteArray, TunerTexts.size()> FFields;
    std::array<QByteArray, ttTerrestrial + 1> FSecondGeneration;
    QByteArray FUnknown = FieldOf(QLatin1StringView("Unknown"));
};

constexpr std::array<QLatin1StringView, 3> Bandwidths = {
    QLatin1StringView("6 MHz"), QLatin1StringView("7 MHz"), QLatin1StringView("8 MHz")};

// Words that go into a row as they are, with neither quotes nor an apostrophe: checked here
// once rather than on every row.
template <std::size_t N>
constexpr bool ArePlainWords(const std::array<QLatin1StringView, N>& words) {
    return std::all_of(words.begin(), words.end(), [](QLatin1StringView word) {
        const QByteArrayView bytes(word.data(), word.size());
        return !NeedsQuotes(bytes) && !LooksLikeFormula(bytes);
    });
}
static_assert(ArePlainWords(CableModulationTexts) && ArePlainWords(PolarisationTexts) &&
              ArePlainWords(Bandwidths) &&
              ArePlainWords(std::array{QLatin1StringView("Unknown"), QLatin1StringView("0 MHz")}));

void WritePolarity(TRowCursor& row, quint8 tuner, const TChannel& c) {
    const quint8 polarity = c.Rec.TunerData.Polarity;
    switch (tuner) {
    case ttCable:
        row.Plain(CodeText(CableModulationTexts, polarity));
        break;
    case ttSatellite:
        row.Plain(CodeText(PolarisationTexts, polarity));
        break;
    case ttTerrestrial:
        row.Plain(polarity < 3 ? Bandwidths[polarity] : QLatin1StringView("0 MHz"));
        break;
    default:
        // ATSC and streams do not use the byte; for IPTV it is part of the source address.
        row.Plain(QByteArrayView());
    }
}

void WriteOrbital(TRowCursor& row, quint8 tuner, const TChannel& c) {
    const quint16 position = c.Rec.TunerData.OrbitalPos;
    if (tuner != ttSatellite)
        row.Number(position);
    else if (position == 0)
        row.Plain(QByteArrayView());
    else
        // Tenths of a degree, as in every other number here.
        row.Tenths(position);
}

// The field of a category or a root, made once for each run of rows that share it: a list
// comes in such runs, and copying, checking and scanning the same name on every row was about
// a seventh of the work of a row.
class TRepeatedNameField {
public:
    explicit TRepeatedNameField(TNameField which) : FWhich(which) {}

    QByteArrayView Of(const TChannel& c) {
        const ShortString25& stored = FWhich == nfCategory ? c.Rec.Category : c.Rec.Root;
        // The whole field is compared, bytes after the text too: a difference there only makes
        // the field again.
        if (FField.isNull() || std::memcmp(&stored, &FStored, sizeof stored) != 0) {
            FStored = stored;
            const TStoredName name(c, FWhich);
            // In place: in a list sorted by name the category may change on every row.
            MakeField(FField, FUtf8.Of(name));
        }
        return FField;
    }

private:
    TNameField FWhich;
    TNameUtf8 FUtf8;
    ShortString25 FStored{};
    QByteArray FField;
};

// The fields of a row's transponder, from its tuner type to its TID, made once for each run of
// rows on one transponder: a list comes in such runs, as a scan finds its channels, and writing
// these seven fields on every row was about a sixth of the work. A row on another transponder
// than the one before costs little more than writing them into the row directly.
class TTransponderFields {
public:
    QByteArrayView Of(const TChannel& c) {
        const TTuner& t = c.Rec.TunerData;
        const TKey key{t.TunerType, c.Modulation2(), t.Polarity,           t.OrbitalPos,
                       t.Frequency, t.Symbolrate,    t.OriginalNetwork_ID, t.TransportStream_ID};
        if (FSize == 0 || key != FKey) {
            FKey = key;
            Make(c);
        }
        return QByteArrayView(FField.data(), FSize);
    }

private:
    // What the fields are made of.
    struct TKey {
        quint8 Tuner;
        bool SecondGeneration;
        quint8 Polarity;
        quint16 Orbital;
        quint32 Frequency;
        quint32 Symbolrate;
        quint16 NID;
        quint16 TID;
        bool operator==(const TKey&) const = default;
    };

    void Make(const TChannel& c) {
        TRowCursor fields(FField.data());
        fields.Plain(FTuners.Of(FKey.Tuner, FKey.SecondGeneration));
        if (FKey.Tuner == ttIPTV)
            fields.Address(c.IPInt());
        else
            fields.Number(FKey.Frequency);
        fields.Number(FKey.Symbolrate);
        WritePolarity(fields, FKey.Tuner, c);
        WriteOrbital(fields, FKey.Tuner, c);
        fields.Number(FKey.NID);
        fields.Number(FKey.TID);
        FSize = fields.End() - FField.data();
    }

    const TTunerFields FTuners;
    TKey FKey{};
    // The longest tuner text quoted (28), an address (15), the polarisation (16), four numbers
    // of ten digits at most and the commas come to less than 128.
    std::array<char, 128> FField;
    qsizetype FSize = 0;
};

// What a row's fields take at most, less its three names, its language and its tracks' PIDs:
// the longest tuner text quoted (28), an address (15), the polarisation (16), eleven numbers
// of ten digits at most, the fixed words, the commas and the line end come to less than 256.
constexpr qsizetype FixedRowRoom = 256;

// Writes the rows into the pieces a writer hands on.
class TCsvWriter {
public:
    TCsvWriter(TByteSink sink, qsizetype pieceSize) : FOut(std::move(sink), pieceSize) {}

    void Header() {
        FOut.Put("\xEF\xBB\xBF");
        char* at = FOut.Room(512);
        TRowCursor row(at);
        for (QLatin1StringView name : HeaderNames)
            row.Plain(QByteArrayView(name.data(), name.size()));
        row.EndRow();
        FOut.Advance(row.End());
    }

    void Row(const TChannelTreeModel& tree, int no) {
        const TChannel& c = *tree.ChannelAt(no);
        const std::vector<TChannel*>& tracks = tree.SubChannelsAt(no);
        // The texts first, so that the room of the whole row is known.
        const TStoredName storedName(c, nfName);
        const QByteArrayView name = FName.Of(storedName);
        const QByteArrayView category = FCategory.Of(c);
        const QByteArrayView root = FRoot.Of(c);
        const QByteArrayView language = LanguageField(c);
        TRowCursor row(FOut.Room(FixedRowRoom + FieldRoom(name.size()) + category.size() +
                                 root.size() + language.size() + 6 * qsizetype(tracks.size())));
        row.Number(quint32(no));
        row.Text(name);
        row.Plain(category);
        row.Plain(root);
        row.Plain(FTransponder.Of(c));
        row.Number(c.SID());
        row.AudioPids(c, tracks);
        row.Number(c.Rec.TunerData.Video_PID);
        row.Plain(c.IsEncrypted() ? "Yes" : "No");
        row.Plain(c.IsVideo() ? "TV" : "Radio");
        const quint8 group = c.Group();
        const char groupLetter = group < 8 ? char('A' + group) : 'X';
        row.Plain(QByteArrayView(&groupLetter, 1));
        row.Plain(language);
        row.EndRow();
        FOut.Advance(row.End());
        FOut.PassOnWhenFull();
    }

    void Finish() { FOut.Finish(); }

private:
    // The language field, quoted as it must be. The codes of a list are few: each is decoded
    // from the system code page once, and most rows have the code of the row before.
    QByteArrayView LanguageField(const TChannel& c) {
        // Put together byte by byte: three bytes copied into a word and read back as a whole
        // stalled each row until the copy was stored.
        const char* const bytes = c.Rec.TunerData.Language;
        const quint32 code = quint32(quint8(bytes[0])) | quint32(quint8(bytes[1])) << 8 |
                             quint32(quint8(bytes[2])) << 16;
        if (code != FLastLanguage || FLastLanguageField.isNull()) {
            auto it = FLanguageFields.constFind(code);
            if (it == FLanguageFields.cend()) {
                it = FLanguageFields.insert(code, FieldOf(c.Language().toUtf8()));
            }
            FLastLanguage = code;
            FLastLanguageField = it.value();
        }
        return FLastLanguageField;
    }

    TByteWriter FOut;
    TNameUtf8 FName;
    TTransponderFields FTransponder;
    TRepeatedNameField FCategory{nfCategory};
    TRepeatedNameField FRoot{nfRoot};
    QHash<quint32, QByteArray> FLanguageFields;
    quint32 FLastLanguage = 0;
    QByteArray FLastLanguageField;
};

} // namespace

QString Field(const QString& text, bool isText) {
    return QString::fromUtf8(FieldOf(text.toUtf8(), isText));
}

void WriteChannelsAsCsv(const TChannelTreeModel& tree, bool checkedOnly, TByteSink sink,
                        qsizetype pieceSize) {
    TCsvWriter writer(std::move(sink), pieceSize);
    writer.Header();
    for (int no = 0; no < tree.TopCount(); ++no)
        if (!checkedOnly || tree.IsNodeChecked(no))
            writer.Row(tree, no);
    writer.Finish();
}

QByteArray ChannelsAsCsv(const TChannelTreeModel& tree, bool checkedOnly) {
    QByteArray out;
    // About a hundred bytes a row: one allocation for most lists.
    out.reserve(128 * (qsizetype(tree.TopCount()) + 1));
    WriteChannelsAsCsv(tree, checkedOnly, AppendTo(out), TByteWriter::Whole);
    return out;
}

} // namespace CsvExport
