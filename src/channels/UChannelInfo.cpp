/*
 * Builds three views of a channel's record from shared decoders: the grouped catalogue of
 * properties with the test TChannel::HasAProperty runs against it, the multi-line description
 * TChannel::AllInfo returns, and the texts and settings keys of the channel-tree columns. The
 * property test turns the record into one bit per property in PropertyBitsOf and ANDs that with
 * the caller's mask, so only the language needs any text work. The description is gathered by
 * TLines from per-tuner helpers such as FrequencyLine and PolarityLine, which ChannelColumnText
 * reuses by dropping the key before the first '='. Code tables give a fallback text for codes past
 * their end, so a damaged record still describes.
 */
#include "channels/UChannelInfo.h"

#include "channels/UChannel.h"
#include "channels/UChannelColumns.h"

#include <QCoreApplication>
#include <QLocale>
#include <QString>

#include <algorithm>
#include <array>

namespace {

using namespace Qt::StringLiterals;

// --- Property catalogue -------------------------------------------------------------------

constexpr TChannelPropertyItem TVRadioItems[] = {
    {QLatin1String(QT_TRANSLATE_NOOP("TChannelProperties", "Encrypted")), cpEncrypted},
    {QLatin1String(QT_TRANSLATE_NOOP("TChannelProperties", "FTA")), cpFTA},
    {QLatin1String(QT_TRANSLATE_NOOP("TChannelProperties", "Radio")), cpRadio},
    {QLatin1String(QT_TRANSLATE_NOOP("TChannelProperties", "TV")), cpTV},
};
// Only captions wrapped in QT_TRANSLATE_NOOP are listed for translation; these codec names are
// not, so PropertyCaption finds no translation for them and shows them as written.
constexpr TChannelPropertyItem VideoItems[] = {
    {QLatin1String("MPEG2"), cpVideoMPEG2},
    {QLatin1String("H.264"), cpVideoH264},
    {QLatin1String("H.265 (HEVC)"), cpVideoH265},
};
constexpr TChannelPropertyItem AudioItems[] = {
    {QLatin1String("MPEG"), cpAudioMPEG},
    {QLatin1String("AC3"), cpAudioAC3},
    {QLatin1String("AAC"), cpAudioAAC},
    {QLatin1String("AES3"), cpAudioAES3},
};
// PropertyBitsOf maps tuner type t to bit cpCable + t. The six tuner properties therefore must run
// consecutively, in the order of the tuner type codes, for an IPTV record to land on cpIPTV.
constexpr TChannelPropertyItem TunerItems[] = {
    {QLatin1String(QT_TRANSLATE_NOOP("TChannelProperties", "Cable (DVB-C/C2)")), cpCable},
    {QLatin1String(QT_TRANSLATE_NOOP("TChannelProperties", "Satellite (DVB-S/S2)")), cpSatellite},
    {QLatin1String(QT_TRANSLATE_NOOP("TChannelProperties", "Terrestial (DVB-T/T2)")),
     cpTerrestrial},
    {QLatin1String("ATSC"), cpATSC},
    {QLatin1String("IPTV"), cpIPTV},
    {QLatin1String(QT_TRANSLATE_NOOP("TChannelProperties", "Stream (URL, DVBViewer GE)")),
     cpStream},
};
constexpr TChannelPropertyItem ModulationItems[] = {
    {QLatin1String("DVB-C/S/T"), cpFirstGeneration},
    {QLatin1String("DVB-C2/S2/T2"), cpSecondGeneration},
};
// PropertyBitsOf shifts 1 by the group code itself, with no base added. These items therefore
// match only while cpGroupA to cpGroupH are the first eight property numbers, in order.
constexpr TChannelPropertyItem GroupItems[] = {
    {QLatin1String("A"), cpGroupA}, {QLatin1String("B"), cpGroupB}, {QLatin1String("C"), cpGroupC},
    {QLatin1String("D"), cpGroupD}, {QLatin1String("E"), cpGroupE}, {QLatin1String("F"), cpGroupF},
    {QLatin1String("G"), cpGroupG}, {QLatin1String("H"), cpGroupH},
};
// One item per bit of the EPGFlags byte. PropertyBitsOf shifts the whole byte up to
// cpForbidDVBEPG, so bit 0 lands on cpForbidDVBEPG and bit 7 on cpForbidFutureBit7EPG, and several
// of these can be set on one channel at once.
constexpr TChannelPropertyItem EPGItems[] = {
    {QLatin1String(QT_TRANSLATE_NOOP("TChannelProperties", "DVB EPG is forbidden")),
     cpForbidDVBEPG},
    {QLatin1String(QT_TRANSLATE_NOOP("TChannelProperties", "MHW(+) EPG is forbidden")),
     cpForbidMHWEPG},
    {QLatin1String(QT_TRANSLATE_NOOP("TChannelProperties", "External EPG is forbidden")),
     cpForbidExternalEPG},
    {QLatin1String(QT_TRANSLATE_NOOP("TChannelProperties", "Future bit3 EPG is forbidden")),
     cpForbidFutureBit3EPG},
    {QLatin1String(QT_TRANSLATE_NOOP("TChannelProperties", "Future bit4 EPG is forbidden")),
     cpForbidFutureBit4EPG},
    {QLatin1String(QT_TRANSLATE_NOOP("TChannelProperties", "Future bit5 EPG is forbidden")),
     cpForbidFutureBit5EPG},
    {QLatin1String(QT_TRANSLATE_NOOP("TChannelProperties", "Future bit6 EPG is forbidden")),
     cpForbidFutureBit6EPG},
    {QLatin1String(QT_TRANSLATE_NOOP("TChannelProperties", "Future bit7 EPG is forbidden")),
     cpForbidFutureBit7EPG},
};
constexpr TChannelPropertyItem AutoUpdateItems[] = {
    {QLatin1String(QT_TRANSLATE_NOOP("TChannelProperties", "Off")), cpAutoUpdateOff},
    {QLatin1String(QT_TRANSLATE_NOOP("TChannelProperties", "On")), cpAutoUpdateOn},
};
// Indexed by the AudioChannel code from cpSpeakersStereo on; codes above spRight match none of
// these.
constexpr TChannelPropertyItem SpeakerItems[] = {
    {QLatin1String(QT_TRANSLATE_NOOP("TChannelProperties", "Stereo")), cpSpeakersStereo},
    {QLatin1String(QT_TRANSLATE_NOOP("TChannelProperties", "Left")), cpSpeakersLeft},
    {QLatin1String(QT_TRANSLATE_NOOP("TChannelProperties", "Right")), cpSpeakersRight},
};
constexpr TChannelPropertyItem RDSItems[] = {
    {QLatin1String(QT_TRANSLATE_NOOP("TChannelProperties", "No")), cpNoRDS},
    {QLatin1String(QT_TRANSLATE_NOOP("TChannelProperties", "Yes")), cpHasRDS},
};

// The mask check and the count check below together prove that each property but the language
// appears exactly once. The mask rules out a missing property, and the item count leaves no room
// for one listed twice.
constexpr TChannelPropertyHeading Catalogue[] = {
    {QLatin1String(QT_TRANSLATE_NOOP("TChannelProperties", "TV/Radio")), TVRadioItems, true},
    {QLatin1String(QT_TRANSLATE_NOOP("TChannelProperties", "Video")), VideoItems, true},
    {QLatin1String(QT_TRANSLATE_NOOP("TChannelProperties", "Has audio track of type")), AudioItems,
     true},
    {QLatin1String(QT_TRANSLATE_NOOP("TChannelProperties", "Tuner Type")), TunerItems, true},
    {QLatin1String(QT_TRANSLATE_NOOP("TChannelProperties", "Modulation")), ModulationItems, true},
    {QLatin1String(QT_TRANSLATE_NOOP("TChannelProperties", "Channel Group")), GroupItems, false},
    {QLatin1String(QT_TRANSLATE_NOOP("TChannelProperties", "EPG Reception")), EPGItems, false},
    {QLatin1String(QT_TRANSLATE_NOOP("TChannelProperties", "Auto Update (DVBViewer 5.6.0+)")),
     AutoUpdateItems, false},
    {QLatin1String(QT_TRANSLATE_NOOP("TChannelProperties", "Speakers (Default audio track)")),
     SpeakerItems, false},
    {QLatin1String(QT_TRANSLATE_NOOP("TChannelProperties", "Has RDS (Radio Data System)")),
     RDSItems, false},
};

// Folds the bit of every item into one mask at compile time. A property left out of the tree, or
// an item naming a number outside the set, makes the static_assert fail.
constexpr quint64 CatalogueMask() {
    quint64 mask = 0;
    for (const TChannelPropertyHeading& heading : Catalogue)
        for (const TChannelPropertyItem& item : heading.Items)
            mask |= PropertyBit(item.Property);
    return mask;
}
// Every property but the language has exactly one item in the tree.
static_assert(CatalogueMask() == (AllPropertiesMask & ~PropertyBit(cpLanguage)));

} // namespace

// Captions are kept as untranslated Latin-1 literals and translated here in the
// "TChannelProperties" context, each time one is shown. data() is passed as a C string, which
// holds because every caption is built from a string literal.
QString PropertyCaption(QLatin1String caption) {
    return QCoreApplication::translate("TChannelProperties", caption.data());
}

// The array has static storage, so the returned span stays valid for the whole run.
std::span<const TChannelPropertyHeading> ChannelPropertyCatalogue() {
    return Catalogue;
}

namespace {

// Every item but the language one appears exactly once.
constexpr int CatalogueItemCount() {
    int count = 0;
    for (const TChannelPropertyHeading& heading : Catalogue)
        count += int(heading.Items.size());
    return count;
}
// ChannelPropertyCount counts the language too, hence the minus one.
static_assert(CatalogueItemCount() == ChannelPropertyCount - 1);

// --- Property test ------------------------------------------------------------------------

// The properties the channel has, one bit each, except the language, which needs the text
// to compare with. Each of the groups that HasAProperty offers contributes at most one bit.
quint64 PropertyBitsOf(const TChannel& channel) {
    // Each group of properties below is checked against its highest code before shifting. A
    // damaged byte (say a group code of 200) then sets no bit, instead of shifting past the 64
    // bits of the mask.
    const TTuner& t = channel.Rec.TunerData;
    quint64 bits = 0;
    if (t.ChannelGroup <= cpGroupH)
        bits |= quint64(1) << t.ChannelGroup;
    bits |= PropertyBit(channel.IsEncrypted() ? cpEncrypted : cpFTA);
    bits |= PropertyBit(channel.IsVideo() ? cpTV : cpRadio);
    // The tuner type becomes an offset from cpCable; any type past ttStream sets no bit.
    if (t.TunerType <= ttStream)
        bits |= quint64(1) << (cpCable + t.TunerType);
    // AVFormat carries both formats; AudioFormatOf and VideoFormatOf split it, and each is checked
    // against its table's last code.
    const quint8 audio = AudioFormatOf(t.AVFormat);
    if (audio <= afAES3)
        bits |= quint64(1) << (cpAudioMPEG + audio);
    const quint8 video = VideoFormatOf(t.AVFormat);
    // The video format counts only for a video channel, so a radio record never matches a video
    // item, whatever its AVFormat says.
    if (channel.IsVideo() && video <= vfH265)
        bits |= quint64(1) << (cpVideoMPEG2 + video);
    // All eight flag bits are copied at once. For example, EPGFlags 0b101 sets cpForbidDVBEPG and
    // the bit two above it.
    bits |= quint64(t.EPGFlags) << cpForbidDVBEPG;
    // Pairs like this one always set exactly one of their two bits, as do encrypted/FTA, TV/radio,
    // auto-update and RDS. A mask holding both items of a pair therefore matches every channel.
    bits |= PropertyBit((t.SatModulation & smSecondGeneration) ? cpSecondGeneration
                                                               : cpFirstGeneration);
    bits |= PropertyBit(channel.IsAutoUpdate() ? cpAutoUpdateOn : cpAutoUpdateOff);
    if (t.AudioChannel <= spRight)
        bits |= quint64(1) << (cpSpeakersStereo + t.AudioChannel);
    bits |= PropertyBit(channel.HasRDS() ? cpHasRDS : cpNoRDS);
    return bits;
}

// Only a to z are folded; every other code unit passes through unchanged.
constexpr char16_t AsciiUpper(char16_t c) {
    return (c >= u'a' && c <= u'z') ? char16_t(c - (u'a' - u'A')) : c;
}

// Language codes are compared with only A to Z folded: a locale-aware or full Unicode fold
// would be slow over a large list and could match codes the viewer tells apart.
bool SameLanguage(QStringView a, QStringView b) {
    // Folding never changes a length, so strings of different sizes can never match.
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (AsciiUpper(a[i].unicode()) != AsciiUpper(b[i].unicode()))
            return false;
    return true;
}

// Codes are ASCII in practice, and every ANSI code page agrees with ASCII there, so the
// bytes are compared as they stand and the converter is needed only for the rare other
// byte; the test then costs no allocation per channel.
bool HasLanguage(const TChannel& channel, QStringView lang) {
    // The field is not required to end in a zero. The loop stops at the field's end or at the
    // first zero byte, whichever comes first.
    const char* code = channel.Rec.TunerData.Language;
    qsizetype length = 0;
    while (length < qsizetype(sizeof channel.Rec.TunerData.Language) && code[length] != 0) {
        // One byte at 0x80 or above leaves the fast path at once and compares the decoded text
        // from Language(), which converts through the system ANSI code page.
        if (static_cast<unsigned char>(code[length]) >= 0x80)
            return SameLanguage(lang, channel.Language());
        ++length;
    }
    // For example, lang "DEU" matches stored "deu" byte by byte, while "de" fails here on length
    // alone. An empty lang matches an empty field.
    if (lang.size() != length)
        return false;
    for (qsizetype i = 0; i < length; ++i)
        if (AsciiUpper(lang[i].unicode()) != AsciiUpper(char16_t(code[i])))
            return false;
    return true;
}

} // namespace

// Any checked bit the channel owns is a match. The language, the only test that reads text, runs
// only when its bit is checked and nothing else has matched. A Checks of zero matches no channel.
bool TChannel::HasAProperty(quint64 Checks, const QString& Lang) const {
    if ((Checks & PropertyBitsOf(*this)) != 0)
        return true;
    return (Checks & PropertyBit(cpLanguage)) != 0 && HasLanguage(*this, Lang);
}

// --- Description --------------------------------------------------------------------------

namespace {

// Text of a code from a table; codes past its end get the fallback.
template <std::size_t N>
QLatin1String Decode(const QLatin1String (&table)[N], unsigned code,
                     QLatin1String fallback = QLatin1String("Unknown")) {
    // For example, Decode(FECTexts, 12) gives "Unknown", since that table holds ten entries.
    return code < N ? table[code] : fallback;
}

// Indexed by the raw TunerType; AllInfo and the tuner column append '2' for second generation on
// the first three.
constexpr QLatin1String TunerTexts[] = {
    QLatin1String("DVB-C"), QLatin1String("DVB-S"), QLatin1String("DVB-T"),
    QLatin1String("ATSC"),  QLatin1String("IPTV"),  QLatin1String("Stream (URL, DVBViewer GE)"),
};
constexpr QLatin1String AudioTexts[] = {QLatin1String("MPEG"), QLatin1String("AC3"),
                                        QLatin1String("AAC"), QLatin1String("AES3")};
constexpr QLatin1String VideoTexts[] = {QLatin1String("MPEG2"), QLatin1String("H.264"),
                                        QLatin1String("H.265 (HEVC)")};
constexpr QLatin1String FECTexts[] = {
    QLatin1String("Auto"), QLatin1String("1/2"),  QLatin1String("2/3"), QLatin1String("3/4"),
    QLatin1String("5/6"),  QLatin1String("7/8"),  QLatin1String("8/9"), QLatin1String("3/5"),
    QLatin1String("4/5"),  QLatin1String("9/10"),
};
constexpr QLatin1String SpeakerTexts[] = {QLatin1String("Stereo"), QLatin1String("Left"),
                                          QLatin1String("Right")};
// Cable tuners keep their modulation in the Polarity byte; PolarityLine reads this table only for
// them.
constexpr QLatin1String CableModulationTexts[] = {
    QLatin1String("Auto"),  QLatin1String("16QAM"),  QLatin1String("32QAM"),
    QLatin1String("64QAM"), QLatin1String("128QAM"), QLatin1String("256QAM"),
};
constexpr QLatin1String PolarisationTexts[] = {
    QLatin1String("horizontal"), QLatin1String("vertical"), QLatin1String("circular left"),
    QLatin1String("circular right")};
// The terrestrial bandwidth code is kept in the Polarity byte; a code past this table prints as 0
// MHz.
constexpr int BandwidthMHz[] = {6, 7, 8};
constexpr QLatin1String ToneTexts[] = {QLatin1String("off"), QLatin1String("22 kHz")};
constexpr QLatin1String DiSEqCTexts[] = {
    QLatin1String("None"),
    QLatin1String("Pos A (mostly translated to PosA/OptA)"),
    QLatin1String("Pos B (mostly translated to PosB/OptA)"),
    QLatin1String("PosA/OptA"),
    QLatin1String("PosB/OptA"),
    QLatin1String("PosA/OptB"),
    QLatin1String("PosB/OptB"),
    QLatin1String("Preset Position (DiSEqC 1.2, see DiSEqCExt)"),
    QLatin1String("Angular Position (DiSEqC 1.2, see DiSEqCExt)"),
    QLatin1String("DiSEqC Command Sequence (see DiSEqCExt)"),
};
// For a DVB-S2 record, AllInfo prints code 3 as APSK instead of this table's 16QAM.
constexpr QLatin1String ModulationTexts[] = {QLatin1String("Auto"), QLatin1String("QPSK"),
                                             QLatin1String("8PSK"), QLatin1String("16QAM")};
constexpr QLatin1String RollOffTexts[] = {QLatin1String("0.35"), QLatin1String("0.25"),
                                          QLatin1String("0.20"), QLatin1String("reserved")};
constexpr QLatin1String InversionTexts[] = {QLatin1String("undefined"), QLatin1String("auto"),
                                            QLatin1String("normal"), QLatin1String("inverted")};

// Eight binary digits, most significant first, then a 'b'. For example, 5 gives "00000101b".
QString Bits(quint8 value) {
    QString text(9, u'0');
    for (int i = 0; i < 8; ++i)
        if (value & (0x80 >> i))
            text[i] = u'1';
    text[8] = u'b';
    return text;
}

QLatin1String Boolean(bool value) {
    return value ? QLatin1String("True") : QLatin1String("False");
}

QString Number(qint64 value) {
    return QString::number(value);
}

// All 26 bytes of a name field, the length byte first, whatever it says.
QString FieldBytes(const ShortString25& field) {
    // The output is comma-separated decimals, so bytes past the length, where a long name's tail
    // is kept behind the root or category, show too.
    const auto* bytes = reinterpret_cast<const quint8*>(&field);
    QString text;
    text.reserve(int(sizeof field) * 4);
    for (std::size_t i = 0; i < sizeof field; ++i) {
        if (i > 0)
            text += u',';
        text += QString::number(bytes[i]);
    }
    return text;
}

// Tenths of a degree as the viewer's users read them: fixed notation with one decimal
// rounded to four significant digits, and the system's decimal separator.
QString OrbitalPosition(quint16 tenths) {
    unsigned value = tenths;
    // From 1000.0 degrees on, four significant digits leave no room for the tenth.
    if (value >= 10000)
        value = (value + 5) / 10 * 10;
    // For example, 192 tenths prints as "19.2º". Above the limit the tenth is rounded: 10004
    // becomes 10000 and prints "1000.0º", while 10005 becomes 10010 and prints "1001.0º".
    return QString::number(value / 10) + QLocale::system().decimalPoint() +
           QString::number(value % 10) + u'\u00BA';
}

// The channel ID of the description's first line: bit fields that may overlap and wrap
// around, summed as the viewer's users know the number.
qint64 DescriptionID(const TChannel& channel) {
    // The parts are added, not OR-ed, so overlapping fields carry into each other. Unsigned
    // addition wraps modulo 2^64, and a sum at or above 2^63 prints as a negative number after the
    // cast.
    const TTuner& t = channel.Rec.TunerData;
    const quint64 kind = channel.IsVideo() ? 1 : 2;
    const quint64 sum = (kind << 61) + (quint64(t.OrbitalPos) << 48) +
                        (quint64(t.TransportStream_ID) << 32) + ((quint64(t.TunerType) + 1) << 29) +
                        (quint64(t.Audio_PID) << 16) + t.Service_ID;
    return static_cast<qint64>(sum);
}

// Ends each line with CR LF, the separator the whole description uses, including the extra DVB-T2
// line that AllInfo embeds inside a single Add.
class TLines {
public:
    void Add(const QString& line) {
        FText += line;
        FText += QLatin1String("\r\n");
    }
    // The per-tuner helpers return an empty string where a line does not apply, so such lines are
    // dropped rather than left blank.
    void AddIfNotEmpty(const QString& line) {
        if (!line.isEmpty())
            Add(line);
    }
    QString Text() const { return FText; }

private:
    QString FText;
};

// On satellite, values below 1,000,000 read as MHz and larger ones as kHz: 11494 gives "11494
// MHz", and 11494000 gives "11494000 kHz". IPTV keeps the address in Frequency, shown raw and then
// dotted. Stream tuners get no line, and unknown types get the bare number.
QString FrequencyLine(const TChannel& channel) {
    const TTuner& t = channel.Rec.TunerData;
    const QString n = Number(t.Frequency);
    switch (t.TunerType) {
    case ttCable:
    case ttTerrestrial:
    case ttATSC:
        return u"Frequency="_s + n + u" kHz"_s;
    case ttSatellite:
        return u"Frequency="_s + n + (t.Frequency < 1000000 ? u" MHz"_s : u" kHz"_s);
    case ttIPTV:
        return u"IP="_s + n + u'=' + channel.IPText();
    case ttStream:
        return {};
    default:
        return u"Frequency="_s + n;
    }
}

// IPTV records keep their port in the Symbolrate field.
QString SymbolrateLine(const TTuner& t) {
    const QString n = Number(t.Symbolrate);
    switch (t.TunerType) {
    case ttCable:
    case ttSatellite:
        return u"Symbolrate="_s + n + u" kSym/s"_s;
    case ttIPTV:
        return u"Port="_s + n;
    case ttStream:
        return {};
    default:
        return u"Symbolrate="_s + n;
    }
}

// For IPTV, LNB_LOF holds two bytes of a source address, low byte first. For example, 0x0A01
// prints Byte0=1 and Byte1=10.
QString LNBLine(const TTuner& t) {
    switch (t.TunerType) {
    case ttIPTV:
        return u"Source IP.Byte0="_s + Number(t.LNB_LOF & 0xFF) + u" Source IP.Byte1="_s +
               Number(t.LNB_LOF >> 8);
    case ttStream:
        return {};
    default:
        return u"LNB_LOF="_s + Number(t.LNB_LOF);
    }
}

// One byte, four meanings by tuner type: cable modulation, satellite polarisation, terrestrial
// bandwidth, or IPTV source byte 3. Other types get no line.
QString PolarityLine(const TTuner& t) {
    switch (t.TunerType) {
    case ttCable:
        return u"Modulation="_s + Decode(CableModulationTexts, t.Polarity);
    case ttSatellite:
        return u"Polarity="_s + Decode(PolarisationTexts, t.Polarity);
    case ttTerrestrial: {
        const int mhz =
            std::size_t(t.Polarity) < std::size(BandwidthMHz) ? BandwidthMHz[t.Polarity] : 0;
        return u"Bandwidth="_s + Number(mhz) + u" MHz"_s;
    }
    case ttIPTV:
        return u"Source IP.Byte3="_s + Number(t.Polarity);
    default:
        return {};
    }
}

// The FEC byte is decoded only for satellite; for IPTV it holds source byte 2.
QString FECLine(const TTuner& t) {
    switch (t.TunerType) {
    case ttSatellite:
        return u"FEC="_s + Decode(FECTexts, t.FEC);
    case ttIPTV:
        return u"Source IP.Byte2="_s + Number(t.FEC);
    default:
        return {};
    }
}

} // namespace

QString TChannel::AllInfo() const {
    const TTuner& t = Rec.TunerData;
    const quint8 m = t.SatModulation;
    const bool secondGeneration = (m & smSecondGeneration) != 0;
    // These two gate the lines that mean something only on DVB-S2 or DVB-T2: roll-off and pilot
    // for S2, T2 Lite and the PLP line for T2.
    const bool isS2 = secondGeneration && t.TunerType == ttSatellite;
    const bool isT2 = secondGeneration && t.TunerType == ttTerrestrial;

    TLines lines;
    lines.Add(u"ID="_s + Number(DescriptionID(*this)) + u'|' + Name());
    lines.Add(u"Category="_s + Category());
    lines.Add(u"Root="_s + Root());

    QString tuner = Decode(TunerTexts, t.TunerType);
    // This is the same test as Modulation2: with the second-generation bit, satellite reads
    // "DVB-S2", while ATSC and later types never get the suffix.
    if (secondGeneration && t.TunerType <= ttTerrestrial)
        tuner += u'2';
    lines.Add(u"TunerType="_s + tuner);
    // Group code 0 reads 'A' and 7 reads 'H'; any higher code reads 'X'.
    lines.Add(u"Channel Group="_s +
              (t.ChannelGroup <= cpGroupH ? QChar(u'A' + t.ChannelGroup) : QChar(u'X')));
    lines.Add(u"Language="_s + Language());
    lines.Add(u"Audio="_s + Decode(AudioTexts, AudioFormatOf(t.AVFormat)));
    lines.Add(u"Video="_s + Decode(VideoTexts, VideoFormatOf(t.AVFormat)));

    lines.Add(u"EPGFlags="_s + Number(t.EPGFlags) + u'=' + Bits(t.EPGFlags));
    lines.Add(u"    Forbid DVB EPG="_s + Boolean(t.EPGFlags & epgNoDVB));
    lines.Add(u"    Forbid MHW EPG="_s + Boolean(t.EPGFlags & epgNoMHW));
    lines.Add(u"    Forbid External EPG="_s + Boolean(t.EPGFlags & epgNoExternal));

    lines.Add(u"EPGChannelID="_s + Number(EPGChannelID()));
    lines.Add(u"[NID-TID-SID-Tuner]="_s + NidTidSidTuner());

    lines.Add(u"TunerData.Flags="_s + Number(t.Flags) + u'=' + Bits(t.Flags));
    lines.Add(u"    IsEncrypted="_s + Boolean(IsEncrypted()));
    lines.Add(u"    IsAutoUpdate="_s + Boolean(IsAutoUpdate()));
    lines.Add(u"    IsVideo="_s + Boolean(IsVideo()));
    lines.Add(u"    Has RDS="_s + Boolean(HasRDS()));
    // Shows the raw flag bit, not IsSubChannel(), which is false for an orphan track; the note
    // explains the difference.
    lines.Add(
        u"    IsSubChannel="_s + Boolean(t.Flags & flSubChannel) +
        (IsOrphanTrack ? u" (no channel before it: shown as a channel of its own)"_s : QString()));

    lines.AddIfNotEmpty(FrequencyLine(*this));
    lines.AddIfNotEmpty(SymbolrateLine(t));
    lines.AddIfNotEmpty(LNBLine(t));
    lines.Add(u"PMT_PID="_s + Number(t.PMT_PID));

    lines.Add(u"SatModulation="_s + Number(m) + u'=' + Bits(m));
    // The low bits of SatModulation under smModulationMask are the modulation code.
    const unsigned modulation = m & smModulationMask;
    lines.Add(u"    Satellite Modulation="_s + (modulation == 3 && isS2
                                                    ? QLatin1String("APSK")
                                                    : Decode(ModulationTexts, modulation)));
    lines.Add(u"    Modulation System="_s +
              (secondGeneration ? QLatin1String("DVB-S2/T2/C2") : QLatin1String("DVB-S/T/C")));
    if (isS2)
        lines.Add(u"    roll-off="_s + Decode(RollOffTexts, (m & smRollOffMask) >> smRollOffShift));
    lines.Add(u"    spectral inversion="_s +
              Decode(InversionTexts, (m & smInversionMask) >> smInversionShift));
    const QLatin1String onOff = (m & smPilot) ? QLatin1String("on") : QLatin1String("off");
    if (isS2)
        lines.Add(u"    pilot symbols="_s + onOff);
    else if (isT2)
        lines.Add(u"    DVB-T2 Lite="_s + onOff);

    // Printed as 100 minus the byte: 0 shows 100%, 30 shows 70%, and a byte above 100 shows
    // negative.
    lines.Add(u"Volume="_s + Number(100 - int(t.Volume)) + u'%');
    lines.AddIfNotEmpty(PolarityLine(t));
    lines.AddIfNotEmpty(FECLine(t));
    lines.Add(u"Speakers="_s + Decode(SpeakerTexts, t.AudioChannel));
    // Only satellite positions are in tenths of a degree and formatted; 0 reads "undefined". Other
    // tuners print the raw number.
    if (t.TunerType == ttSatellite)
        lines.Add(u"OrbitalPos="_s +
                  (t.OrbitalPos == 0 ? u"undefined"_s : OrbitalPosition(t.OrbitalPos)));
    else
        lines.Add(u"OrbitalPos="_s + Number(t.OrbitalPos));
    lines.Add(u"Tone="_s + Decode(ToneTexts, t.Tone, QLatin1String("unknown")));

    // Codes from 10 up are all clamped to 10, which lies past the ten-entry table. DiSEqC 37, for
    // example, prints "DisEqC=10=unknown".
    const unsigned diseqc = qMin<unsigned>(t.DiSEqC, 10);
    lines.Add(u"DisEqC="_s + Number(diseqc) + u'=' +
              Decode(DiSEqCTexts, diseqc, QLatin1String("unknown")));
    QString diseqcExt = u"DiSEqCExt="_s + Number(t.DiSEqCExt);
    // This switch reads the unclamped code; only 7 to 9 add an explanation.
    switch (t.DiSEqC) {
    case 7:
        diseqcExt += u" (Preset Position (DiSEqC 1.2))"_s;
        break;
    case 8:
        diseqcExt += u" (Orbital Position (DiSEqC 1.2, USALS, for calculating motor angle))"_s;
        break;
    case 9:
        diseqcExt += u" (Orbital Position referencing DiSEqC sequence defined in DiSEqC.xml/ini)"_s;
        break;
    default:
        break;
    }
    lines.Add(diseqcExt);

    lines.Add(u"Audio_PID="_s + Number(t.Audio_PID));
    // The PLP is stored plus one: Substream 0 means none is set, and 5 means PLP_ID 4. The
    // embedded CR LF puts it on a line of its own within one Add.
    QString substream = u"Substream="_s + Number(t.Substream);
    if (isT2)
        substream +=
            u"\r\n  DVB-T2: "_s +
            (t.Substream == 0 ? u"PLP_ID not set"_s : u"PLP_ID="_s + Number(t.Substream - 1));
    lines.Add(substream);
    lines.Add(u"Video_PID="_s + Number(t.Video_PID));
    lines.Add(u"TransportStream_ID="_s + Number(t.TransportStream_ID));
    lines.Add(u"Teletext_PID="_s + Number(t.Teletext_PID));
    lines.Add(u"OriginalNetwork_ID="_s + Number(t.OriginalNetwork_ID));
    lines.Add(u"Service_ID="_s + Number(t.Service_ID));
    lines.Add(u"PCR_PID="_s + Number(t.PCR_PID));

    // The raw bytes come after the decoded names above, so packed tails and stray length bytes can
    // be checked by eye.
    lines.Add(u"RootBytes: "_s + FieldBytes(Rec.Root));
    lines.Add(u"CategoryBytes: "_s + FieldBytes(Rec.Category));
    lines.Add(u"ChannelNameBytes: "_s + FieldBytes(Rec.ChannelName));

    lines.Add(u"------------------ RESERVED:"_s);
    lines.Add(u"Reserved1="_s + Number(t.Reserved1));
    lines.Add(u"Reserved3="_s + Number(t.Reserved3));
    lines.Add(u"Reserved4="_s + Number(t.Reserved4));
    lines.Add(u"Reserved10="_s + Number(Rec.Reserved10));
    lines.Add(u"------------------ DEPRECATED:"_s);
    lines.Add(u"SatModulationSystem="_s + Number(t.SatModulationSystem));
    // The record's separate Encrypted byte is shown beside the flag that IsEncrypted reads.
    lines.Add(u"Encrypted="_s + Number(Rec.Encrypted) + u'=' + Bits(Rec.Encrypted));
    return lines.Text();
}

// The columns of the channel trees read the same helpers as the information text, without the
// line's key.
namespace {

// Key is the untranslated name stored in settings; Caption is marked for translation and
// translated when shown.
struct TColumnName {
    const char* Key;
    const char* Caption;
};

// Indexed directly by TChannelColumn, so the entries must keep the enum's order. An entry left out
// would leave null pointers for the last columns.
constexpr TColumnName ColumnNames[ChannelColumnCount] = {
    {"Name", QT_TRANSLATE_NOOP("ChannelColumns", "Name")},
    {"Category", QT_TRANSLATE_NOOP("ChannelColumns", "Category")},
    {"Root", QT_TRANSLATE_NOOP("ChannelColumns", "Root")},
    {"TunerType", QT_TRANSLATE_NOOP("ChannelColumns", "Tuner Type")},
    {"Frequency", QT_TRANSLATE_NOOP("ChannelColumns", "Frequency")},
    {"Polarisation", QT_TRANSLATE_NOOP("ChannelColumns", "Polarisation/Modulation")},
    {"SymbolRate", QT_TRANSLATE_NOOP("ChannelColumns", "Symbol Rate")},
    {"OrbitalPosition", QT_TRANSLATE_NOOP("ChannelColumns", "Orbital Position")},
    {"ServiceID", QT_TRANSLATE_NOOP("ChannelColumns", "Service ID")},
    {"TransportStreamID", QT_TRANSLATE_NOOP("ChannelColumns", "Transport Stream ID")},
    {"NetworkID", QT_TRANSLATE_NOOP("ChannelColumns", "Network ID")},
    {"VideoPID", QT_TRANSLATE_NOOP("ChannelColumns", "Video PID")},
    {"AudioPID", QT_TRANSLATE_NOOP("ChannelColumns", "Audio PID")},
    {"Encrypted", QT_TRANSLATE_NOOP("ChannelColumns", "Encrypted")},
    {"TVRadio", QT_TRANSLATE_NOOP("ChannelColumns", "TV/Radio")},
    {"Group", QT_TRANSLATE_NOOP("ChannelColumns", "Group")},
    {"Language", QT_TRANSLATE_NOOP("ChannelColumns", "Language")},
    {"AudioTracks", QT_TRANSLATE_NOOP("ChannelColumns", "Audio Tracks")},
    {"Comparison", QT_TRANSLATE_NOOP("ChannelColumns", "Comparison")},
};

// The value of an information line: what follows its key.
QString ValueOf(const QString& line) {
    // For example, "Frequency=11494 MHz" gives "11494 MHz". Only the first '=' counts, and a line
    // without one, or an empty one, is returned whole.
    const qsizetype equals = line.indexOf(u'=');
    return equals < 0 ? line : line.mid(equals + 1);
}

} // namespace

QString ChannelColumnCaption(TChannelColumn column) {
    // column must lie below ChannelColumnCount, since the array is indexed directly.
    return QCoreApplication::translate("ChannelColumns", ColumnNames[column].Caption);
}

QString ChannelColumnKey(TChannelColumn column) {
    return QLatin1String(ColumnNames[column].Key);
}

// A linear, case-sensitive exact match: "tunertype" returns -1.
int ChannelColumnOfKey(const QString& key) {
    for (int column = 0; column < ChannelColumnCount; ++column)
        if (key == QLatin1String(ColumnNames[column].Key))
            return column;
    return -1;
}

std::vector<TChannelColumn> ChannelColumnsFromKeys(const QString& value) {
    std::vector<TChannelColumn> columns;
    // For example, "Name, ,Root,Name,Bogus" gives ccName then ccRoot. The blank part trims to no
    // key, the second Name is dropped, and Bogus is skipped.
    for (const QString& key : value.split(u',', Qt::SkipEmptyParts)) {
        const int column = ChannelColumnOfKey(key.trimmed());
        if (column >= 0 &&
            std::find(columns.begin(), columns.end(), TChannelColumn(column)) == columns.end())
            columns.push_back(TChannelColumn(column));
    }
    return columns;
}

// Joined with bare commas; ChannelColumnsFromKeys reads this back to the same list when it holds
// no duplicates.
QString ChannelColumnsToKeys(const std::vector<TChannelColumn>& columns) {
    QStringList keys;
    for (TChannelColumn column : columns)
        keys.append(ChannelColumnKey(column));
    return keys.join(u',');
}

QString ChannelColumnText(const TChannel& channel, TChannelColumn column, int audioTracks) {
    const TTuner& t = channel.Rec.TunerData;
    switch (column) {
    case ccName:
        return channel.Name();
    case ccCategory:
        return channel.Category();
    case ccRoot:
        return channel.Root();
    case ccTunerType: {
        QString tuner = Decode(TunerTexts, t.TunerType);
        if ((t.SatModulation & smSecondGeneration) != 0 && t.TunerType <= ttTerrestrial)
            tuner += u'2';
        return tuner;
    }
    case ccFrequency:
        // For IPTV, only the dotted address is shown, not the raw number the information line puts
        // before it.
        return t.TunerType == ttIPTV ? channel.IPText() : ValueOf(FrequencyLine(channel));
    case ccPolarisation:
        // The IPTV Polarity byte is a source-address byte, not a polarisation, so the column stays
        // empty.
        return t.TunerType == ttIPTV ? QString() : ValueOf(PolarityLine(t));
    case ccSymbolRate:
        // Stream tuners give an empty line, and ValueOf returns it unchanged as an empty cell.
        return ValueOf(SymbolrateLine(t));
    case ccOrbitalPosition:
        if (t.TunerType != ttSatellite)
            return QString();
        return t.OrbitalPos == 0 ? QString() : OrbitalPosition(t.OrbitalPos);
    case ccServiceID:
        return Number(t.Service_ID);
    case ccTransportStreamID:
        return Number(t.TransportStream_ID);
    case ccNetworkID:
        return Number(t.OriginalNetwork_ID);
    case ccVideoPID:
        return Number(t.Video_PID);
    case ccAudioPID:
        return Number(t.Audio_PID);
    case ccEncrypted:
        return channel.IsEncrypted() ? QCoreApplication::translate("ChannelColumns", "encrypted")
                                     : QString();
    case ccTVRadio:
        return channel.IsVideo() ? QCoreApplication::translate("ChannelColumns", "TV")
                                 : QCoreApplication::translate("ChannelColumns", "Radio");
    case ccGroup:
        return t.ChannelGroup <= cpGroupH ? QString(QChar(u'A' + t.ChannelGroup)) : u"X"_s;
    case ccLanguage:
        return channel.Language();
    case ccAudioTracks:
        // -1 marks a node that is itself an audio track and shows blank; 0 shows "0".
        return audioTracks < 0 ? QString() : Number(audioTracks);
    // The comparison mark is filled in by the tree, so nothing is produced here.
    case ccComparison:
    case ChannelColumnCount:
        break;
    }
    return QString();
}
