/*
 * Reads two receiver channel lists, lamedb (versions 4 and 5, with satellite names from
 * satellites.xml) and channels.conf, into TChannel records. Each parser fills one TService per
 * service and hands it to AddChannels, which appends a main channel and one sub-channel for each
 * further audio PID to result.Channels. What the record cannot hold is noted in result.Dropped,
 * channels of other sources in result.Skipped, and malformed input goes to RaiseImportError with
 * the file name and the 1-based line. A lamedb's transponders are kept in a hash keyed by
 * namespace, TSID and ONID, and each service copies its tuning from there, so a service must come
 * after its transponder.
 */
#include "exchange/UReceiverList.h"

#include "channels/UChannel.h"
#include "channels/UChannelRec.h"

#include <QHash>
#include <QStringList>
#include <QXmlStreamReader>

#include <vector>

namespace ReceiverList {

namespace {

// One audio stream: its PID, its language (AddChannels uses the first three bytes) and whether it
// is AC3 rather than MPEG.
struct TAudio {
    quint16 Pid = 0;
    QByteArray Language;
    bool AC3 = false;
};

// One service as both formats describe it, before it becomes records.
struct TService {
    quint8 Tuner = ttSatellite;
    quint32 Frequency = 0;  // satellite MHz, cable and terrestrial kHz
    quint32 Symbolrate = 0; // kSym/s
    quint8 Polarity = 0;    // polarisation, cable modulation or bandwidth code
    quint8 Fec = 0;
    int Orbital = 0; // tenths of a degree, west negative
    // Set from a system value of 1 or the S parameter; SatModulationOf turns it into
    // smSecondGeneration.
    bool Second = false;
    quint8 Modulation = 0; // SatModulation bits 0 and 1
    quint8 RollOff = 0;
    bool Pilot = false;
    quint8 Inversion = 0; // SatModulation bits 5 and 6
    quint16 Plp = 0;      // PLP ID plus 1
    quint16 VideoPid = 0;
    quint16 PcrPid = 0;
    quint16 TeletextPid = 0;
    quint8 VideoFormat = vfMPEG2;
    std::vector<TAudio> Audio;
    quint16 Sid = 0, Tid = 0, Nid = 0;
    bool Encrypted = false;
    // False only for radio: lamedb service types 2 and 10, or a channels.conf VPID of 0 or 1.
    bool Video = true;
    QString Name;
    QString Provider;
    QString Root;
};

// Packs the satellite fields into one byte: the modulation masked to its bits, the generation
// flag, roll-off and inversion two bits each at their shifts, and the pilot flag; roll-off or
// inversion above 3 lose their upper bits.
quint8 SatModulationOf(const TService& s) {
    quint8 bits = quint8(s.Modulation & smModulationMask);
    if (s.Second)
        bits |= smSecondGeneration;
    bits |= quint8((s.RollOff & 3) << smRollOffShift);
    bits |= quint8((s.Inversion & 3) << smInversionShift);
    if (s.Pilot)
        bits |= smPilot;
    return bits;
}

// The main channel and one audio track for each further audio PID.
void AddChannels(const TService& s, TImportResult& result) {
    // Zero-initialised, so fields neither list gives stay 0.
    TChannelRec rec{};
    TTuner& t = rec.TunerData;
    t.TunerType = s.Tuner;
    t.Frequency = s.Frequency;
    t.Symbolrate = s.Symbolrate;
    t.Polarity = s.Polarity;
    t.FEC = s.Fec;
    // West positions wrap into 0..3599: 30.0°W, held as -300, is stored as 3300.
    t.OrbitalPos = quint16(s.Orbital < 0 ? 3600 + s.Orbital : s.Orbital);
    t.SatModulation = SatModulationOf(s);
    t.Substream = s.Plp;
    // A radio service keeps no video PID, yet its PCR falls back to the video PID when the list
    // gives no PCR.
    t.Video_PID = s.Video ? s.VideoPid : 0;
    t.PCR_PID = s.PcrPid != 0 ? s.PcrPid : s.VideoPid;
    t.Teletext_PID = s.TeletextPid;
    t.Service_ID = s.Sid;
    t.TransportStream_ID = s.Tid;
    t.OriginalNetwork_ID = s.Nid;
    t.Flags = quint8((s.Encrypted ? flEncrypted : 0) | (s.Video ? flVideo : 0));
    rec.Encrypted = s.Encrypted ? 1 : 0;
    // Copies the common record and adds one audio stream: AVFormat holds the audio type in its low
    // bits and the video format from bit 4, 0 for radio; the language takes the first three bytes,
    // padded with '\0'.
    const auto withAudio = [&](const TAudio& audio) {
        TChannelRec r = rec;
        r.TunerData.Audio_PID = audio.Pid;
        r.TunerData.AVFormat =
            quint8((audio.AC3 ? afAC3 : afMPEG) | ((s.Video ? s.VideoFormat : 0) << 4));
        for (int k = 0; k < 3; ++k)
            r.TunerData.Language[k] = k < audio.Language.size() ? audio.Language[k] : '\0';
        return r;
    };
    // A service with no audio still gives a main channel, with audio PID 0 and MPEG.
    auto main = std::make_unique<TChannel>(withAudio(s.Audio.empty() ? TAudio{} : s.Audio[0]));
    NoteUnstorableNames(result.Dropped, s.Root, s.Provider, s.Name);
    if (SetNamesCut(*main, s.Root, s.Provider, s.Name))
        result.Dropped.Add(TExchange::tr("the end of names longer than the record holds"));
    // Read back after cutting and before the move below empties main, so the tracks share the main
    // channel's cut root and category.
    const QByteArray root = main->RootBytes();
    const QByteArray category = main->CategoryBytes();
    const QString name = main->Name();
    result.Channels.push_back(std::move(main));
    for (size_t k = 1; k < s.Audio.size(); ++k) {
        auto track = std::make_unique<TChannel>(withAudio(s.Audio[k]));
        track->SetIsSubChannel(true);
        const QString language = QString::fromLatin1(s.Audio[k].Language);
        // The track's name as the viewer names further audio tracks: the channel's name
        // and the language.
        SetNamesCut(*track, QString::fromUtf8(root), QString::fromUtf8(category),
                    language.isEmpty() ? name : name + u' ' + language);
        track->TrySetRootAndCategory(root, category);
        result.Channels.push_back(std::move(track));
    }
}

// A position missing from the map gives its text, 192 giving "19.2°E", and adds the dropped note.
QString SatelliteRoot(int position, const TSatelliteNames& satellites, TImportResult& result) {
    const auto it = satellites.find(position);
    if (it != satellites.end())
        return it->second;
    result.Dropped.Add(TExchange::tr("satellite names (not in satellites.xml: the root is the "
                                     "orbital position)"));
    return PositionText(position);
}

// Accepts 0 to 0xFFFFFFFF after trimming, hex for lamedb identifiers and decimal elsewhere;
// anything else, negatives included, is an import error naming what was read and the line.
quint32 Number(const QString& text, bool hex, const QString& fileName, int line,
               const QString& what) {
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok, hex ? 16 : 10);
    if (!ok || value < 0 || value > 0xFFFFFFFFLL)
        RaiseImportError(fileName, line,
                         TExchange::tr("%1 is not a number: \"%2\"").arg(what, text));
    return quint32(value);
}

// For orbital positions, which are negative in the west.
int SignedNumber(const QString& text, const QString& fileName, int line, const QString& what) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok)
        RaiseImportError(fileName, line,
                         TExchange::tr("%1 is not a number: \"%2\"").arg(what, text));
    return value;
}

// A minimum only: extra fields are allowed and left to the caller.
void RequireFields(const QStringList& fields, int count, const QString& fileName, int line,
                   const QString& what) {
    if (fields.size() < count)
        RaiseImportError(fileName, line,
                         TExchange::tr("%1 has %2 fields, at least %3 expected")
                             .arg(what)
                             .arg(fields.size())
                             .arg(count));
}

// Strips a leading U+FEFF and turns CRLF into LF before splitting, so index k is line k + 1 in
// messages; a trailing newline leaves a last empty line, which the parsers skip.
QStringList Lines(const QByteArray& bytes) {
    QString text = QString::fromUtf8(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text.split(u'\n');
}

// --- lamedb ----------------------------------------------------------------------------

// "s 11494000:22000000:0:2:192:2:0:1:2:0:2" (v5 without the blank: "s:11494000:...").
TService ParseTuning(const QString& text, const TSatelliteNames& satellites,
                     const QString& fileName, int line, TImportResult& result) {
    // The kind is the first character and the fields start at the third, so "s 1149..." and a
    // version 5 tuning with its colon blanked parse alike; an empty text has no kind and ends in
    // the unknown-kind error.
    const QChar kind = text.isEmpty() ? QChar() : text[0];
    const QStringList f = text.mid(2).split(u':');
    TService s;
    const auto num = [&](int k, const char* what) {
        return Number(f[k], false, fileName, line, QLatin1StringView(what));
    };
    if (kind == u's') {
        RequireFields(f, 7, fileName, line, TExchange::tr("A satellite transponder"));
        s.Tuner = ttSatellite;
        // 11494000 kHz gives 11494 MHz, and a symbol rate of 22000000 gives 22000.
        s.Frequency = num(0, "frequency") / 1000; // kHz to MHz
        s.Symbolrate = num(1, "symbol rate") / 1000;
        s.Polarity = quint8(num(2, "polarisation") & 3);
        const quint32 fec = num(3, "FEC");
        // FEC 0 to 9 is kept; 15 leaves 0 without a note; any other value leaves 0 and adds the
        // dropped note.
        if (fec <= 9) {
            s.Fec = quint8(fec);
        } else if (fec != 15) {
            result.Dropped.Add(TExchange::tr("FEC 6/7 and others the record has no code for"));
        }
        s.Orbital = SignedNumber(f[4], fileName, line, QStringLiteral("orbital position"));
        const quint32 inversion = num(5, "inversion");
        // Inversion 0 becomes 2, 1 becomes 3, any other value 1; SatModulationOf puts it into
        // SatModulation.
        s.Inversion = inversion == 0 ? 2 : inversion == 1 ? 3 : 1;
        // Lines with fewer than 11 fields keep the defaults: first generation, modulation 0,
        // roll-off 0 and no pilot.
        if (f.size() >= 11) {
            s.Second = num(7, "system") == 1;
            const quint32 modulation = num(8, "modulation");
            // Modulation 4 and above collapse to 3, and a roll-off above 2 becomes 0.
            s.Modulation = quint8(modulation >= 4 ? 3 : modulation);
            const quint32 rollOff = num(9, "roll-off");
            s.RollOff = quint8(rollOff <= 2 ? rollOff : 0);
            s.Pilot = num(10, "pilot") == 1;
        }
        s.Root = SatelliteRoot(s.Orbital, satellites, result);
    } else if (kind == u'c') {
        RequireFields(f, 5, fileName, line, TExchange::tr("A cable transponder"));
        s.Tuner = ttCable;
        s.Frequency = num(0, "frequency");
        // The frequency is kept as given in kHz while the symbol rate is divided by 1000; a
        // modulation above 5 becomes 0.
        s.Symbolrate = num(1, "symbol rate") / 1000;
        const quint32 modulation = num(3, "modulation");
        s.Polarity = quint8(modulation <= 5 ? modulation : 0);
        if (f.size() >= 7)
            s.Second = num(6, "system") == 1;
        s.Root = TExchange::tr("Cable");
    } else if (kind == u't') {
        RequireFields(f, 9, fileName, line, TExchange::tr("A terrestrial transponder"));
        s.Tuner = ttTerrestrial;
        s.Frequency = num(0, "frequency") / 1000; // Hz to kHz
        const quint32 bandwidth = num(1, "bandwidth");
        // Older lists give a code (0 = 8 MHz, 1 = 7, 2 = 6), newer ones the width in Hz.
        const quint32 mhz = bandwidth >= 1000 ? bandwidth / 1000000
                            : bandwidth <= 2  ? 8 - bandwidth
                                              : 0;
        // 8000000 Hz or code 0 give 8 MHz and Polarity 2, code 2 gives 6 MHz and 0; a value from 3
        // to 999, or a width outside 6 to 8 MHz, leaves 0 and adds the dropped note.
        if (mhz >= 6 && mhz <= 8)
            s.Polarity = quint8(mhz - 6);
        else
            result.Dropped.Add(TExchange::tr("bandwidths other than 6, 7 and 8 MHz"));
        if (f.size() >= 11)
            s.Second = num(10, "system") == 1;
        // The PLP is stored plus 1 and only for second generation, so 0 means none given and PLP 0
        // is stored as 1.
        if (f.size() >= 12 && s.Second)
            s.Plp = quint16(num(11, "PLP ID") + 1);
        // Noted for every terrestrial transponder, as the fields between bandwidth and system are
        // not read.
        result.Dropped.Add(TExchange::tr("code rates, transmission mode, guard interval and "
                                         "hierarchy of DVB-T"));
        s.Root = TExchange::tr("Terrestrial");
    } else {
        RaiseImportError(fileName, line,
                         TExchange::tr("a transponder of an unknown kind: \"%1\"").arg(text));
    }
    return s;
}

// "p:ARD,c:000065,c:010066,C:1702,f:01".
void ParseServiceData(const QString& data, TService& s, TImportResult& result) {
    // Provider from "p:"; "c:" items need eight characters, two hex digits of type then the hex
    // value, so "c:010066" is MPEG audio PID 0x66, 102; "C:" marks the service encrypted; other
    // items are ignored.
    bool hasProvider = false;
    quint16 mpegAudio = 0, ac3Audio = 0;
    for (const QString& item : data.split(u',')) {
        if (item.startsWith(u"p:")) {
            s.Provider = item.mid(2);
            hasProvider = !s.Provider.isEmpty();
        } else if (item.startsWith(u"c:") && item.size() >= 8) {
            bool ok = false;
            const uint type = item.mid(2, 2).toUInt(&ok, 16);
            const uint value = item.mid(4).toUInt(&ok, 16);
            if (!ok)
                continue;
            switch (type) {
            case 0:
                s.VideoPid = quint16(value);
                break;
            case 1:
                mpegAudio = quint16(value);
                break;
            case 2:
                s.TeletextPid = quint16(value);
                break;
            case 3:
                s.PcrPid = quint16(value);
                break;
            case 4:
                ac3Audio = quint16(value);
                break;
            case 5:
                s.VideoFormat = value == 1 ? vfH264 : value == 7 ? vfH265 : vfMPEG2;
                break;
            default:
                break;
            }
        } else if (item.startsWith(u"C:")) {
            s.Encrypted = true;
        }
    }
    // At most one MPEG and one AC3 PID, a later item of a type replacing an earlier; MPEG goes
    // first, so it is the main channel's audio when both are given.
    if (mpegAudio != 0)
        s.Audio.push_back({mpegAudio, {}, false});
    if (ac3Audio != 0)
        s.Audio.push_back({ac3Audio, {}, true});
    // An empty "p:" counts as no provider.
    if (!hasProvider)
        result.Dropped.Add(TExchange::tr("providers (services without one have no category)"));
}

// Runs before ParseServiceData in addService, so a "c:05" item overrides the format chosen here.
void ApplyServiceType(quint32 type, TService& s) {
    // 2 digital radio, 10 advanced codec radio.
    s.Video = type != 2 && type != 10;
    if (type == 0x16 || type == 0x19)
        s.VideoFormat = vfH264;
    else if (type == 0x1F)
        s.VideoFormat = vfH265;
}

QString CleanName(QString name) {
    // Enigma2 keeps the emphasis marks of DVB texts in names.
    name.remove(QChar(0x86));
    name.remove(QChar(0x87));
    return name.trimmed();
}

} // namespace

// -75 gives "7.5°W", 192 gives "19.2°E"; 0 counts as east.
QString PositionText(int tenths) {
    const int value = tenths < 0 ? -tenths : tenths;
    return QStringLiteral("%1.%2°%3")
        .arg(value / 10)
        .arg(value % 10)
        .arg(QChar(tenths < 0 ? u'W' : u'E'));
}

// Only sat elements with an integer position and a non-empty trimmed name are kept; a read error
// ends the import at the XML's line.
TSatelliteNames ReadSatellitesXml(const QByteArray& bytes, const QString& fileName) {
    TSatelliteNames names;
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"sat") {
            bool ok = false;
            const int position = xml.attributes().value(QLatin1StringView("position")).toInt(&ok);
            const QString name =
                xml.attributes().value(QLatin1StringView("name")).toString().trimmed();
            if (ok && !name.isEmpty())
                names.emplace(position, name);
        }
    }
    if (xml.hasError())
        RaiseImportError(fileName, int(xml.lineNumber()), xml.errorString());
    return names;
}

// A leading UTF-8 byte order mark is skipped, as Lines strips it; only the header's start is
// checked, the version is left to ReadLamedb.
bool IsLamedb(const QByteArray& bytes) {
    QByteArrayView view(bytes);
    if (view.startsWith("\xEF\xBB\xBF"))
        view = view.sliced(3);
    return view.startsWith("eDVB services /");
}

TImportResult ReadLamedb(const QByteArray& bytes, const QString& fileName,
                         const TSatelliteNames& satellites) {
    TImportResult result;
    const QStringList lines = Lines(bytes);
    if (lines.isEmpty() || !lines[0].startsWith(u"eDVB services /"))
        RaiseImportError(fileName, 1,
                         TExchange::tr("this is no lamedb (it does not start with "
                                       "\"eDVB services /\")"));
    // The character right after "eDVB services /": "eDVB services /4/" gives "4"; the error shows
    // the rest with its slashes removed.
    const QString version = lines[0].mid(15, 1);
    if (version != u"4" && version != u"5")
        RaiseImportError(fileName, 1,
                         TExchange::tr("lamedb version %1 is not known; versions 4 and 5 are")
                             .arg(lines[0].mid(15).remove(u'/')));
    QHash<quint64, TService> transponders;
    // The namespace fills the upper 32 bits and TSID and ONID are XORed below it: namespace
    // 0x00C00000, TSID 3, ONID 1 give 0x00C0000000030001.
    const auto key = [](quint32 ns, quint32 tsid, quint32 onid) {
        return (quint64(ns) << 32) ^ (quint64(tsid) << 16) ^ onid;
    };
    const auto ids = [&](const QString& text, int count, int line, const QString& what) {
        const QStringList f = text.split(u':');
        RequireFields(f, count, fileName, line, what);
        return f;
    };
    // A service line's identifiers: sid:namespace:tsid:onid:type:number.
    const auto addService = [&](const QStringList& f, const QString& name, const QString& data,
                                int line) {
        // Identifiers are hex and the service type decimal; SID, TSID and ONID are cut to 16 bits,
        // and the copy of the transponder's TService gives each service its own tuning.
        const quint32 ns = Number(f[1], true, fileName, line, QStringLiteral("namespace"));
        const quint32 tsid = Number(f[2], true, fileName, line, QStringLiteral("TSID"));
        const quint32 onid = Number(f[3], true, fileName, line, QStringLiteral("ONID"));
        const auto it = transponders.constFind(key(ns, tsid, onid));
        // A service whose transponder comes later in the file, or not at all, is an error.
        if (it == transponders.constEnd())
            RaiseImportError(fileName, line,
                             TExchange::tr("the service's transponder %1:%2:%3 is not in the list")
                                 .arg(f[1], f[2], f[3]));
        TService s = *it;
        s.Sid = quint16(Number(f[0], true, fileName, line, QStringLiteral("SID")));
        s.Tid = quint16(tsid);
        s.Nid = quint16(onid);
        ApplyServiceType(Number(f[4], false, fileName, line, QStringLiteral("service type")), s);
        s.Name = CleanName(name);
        ParseServiceData(data, s, result);
        AddChannels(s, result);
    };

    if (version == u"4") {
        // Outside a section only "transponders" and "services" open one and other lines are
        // skipped; "end" closes either kind.
        enum { None, Transponders, Services } section = None;
        for (int i = 1; i < lines.size(); ++i) {
            const QString line = lines[i].trimmed();
            const int lineNo = i + 1;
            if (line.isEmpty())
                continue;
            if (section == None) {
                if (line == u"transponders")
                    section = Transponders;
                else if (line == u"services")
                    section = Services;
                continue;
            }
            if (line == u"end") {
                section = None;
                continue;
            }
            if (section == Transponders) {
                // A transponder takes its id line, the tuning line after it, whose errors report
                // that next line, and an optional closing "/".
                const QStringList f = ids(line, 3, lineNo, TExchange::tr("A transponder line"));
                if (i + 1 >= lines.size())
                    RaiseImportError(fileName, lineNo,
                                     TExchange::tr("the transponder has no tuning line"));
                const QString tuning = lines[i + 1].trimmed();
                const quint32 ns =
                    Number(f[0], true, fileName, lineNo, QStringLiteral("namespace"));
                const quint32 tsid = Number(f[1], true, fileName, lineNo, QStringLiteral("TSID"));
                const quint32 onid = Number(f[2], true, fileName, lineNo, QStringLiteral("ONID"));
                transponders.insert(key(ns, tsid, onid),
                                    ParseTuning(tuning, satellites, fileName, lineNo + 1, result));
                i += 1;
                // The "/" that closes the transponder.
                if (i + 1 < lines.size() && lines[i + 1].trimmed() == u"/")
                    ++i;
            } else {
                // A service takes three lines: identifiers, name and provider data; the name goes
                // in untrimmed and CleanName trims it.
                const QStringList f = ids(line, 6, lineNo, TExchange::tr("A service line"));
                if (i + 2 >= lines.size())
                    RaiseImportError(fileName, lineNo,
                                     TExchange::tr("the service lacks its name or its provider "
                                                   "line"));
                addService(f, lines[i + 1], lines[i + 2].trimmed(), lineNo);
                i += 2;
            }
        }
    } else {
        // Version 5: "t:ns:tsid:onid,s:..." and "s:sid:ns:tsid:onid:type:number,"name",data".
        for (int i = 1; i < lines.size(); ++i) {
            const QString line = lines[i].trimmed();
            const int lineNo = i + 1;
            if (line.isEmpty() || line.startsWith(u'#'))
                continue;
            // The first comma ends the identifiers in both kinds of line; in a service line it
            // comes before the quoted name.
            const qsizetype comma = line.indexOf(u',');
            if (line.startsWith(u"t:")) {
                if (comma < 0)
                    RaiseImportError(fileName, lineNo,
                                     TExchange::tr("the transponder has no tuning"));
                const QStringList f =
                    ids(line.mid(2, comma - 2), 3, lineNo, TExchange::tr("A transponder line"));
                const quint32 ns =
                    Number(f[0], true, fileName, lineNo, QStringLiteral("namespace"));
                const quint32 tsid = Number(f[1], true, fileName, lineNo, QStringLiteral("TSID"));
                const quint32 onid = Number(f[2], true, fileName, lineNo, QStringLiteral("ONID"));
                QString tuning = line.mid(comma + 1);
                // "s:..." after the comma becomes "s ...", the version 4 form ParseTuning reads.
                if (tuning.size() > 1 && tuning[1] == u':')
                    tuning[1] = u' ';
                transponders.insert(key(ns, tsid, onid),
                                    ParseTuning(tuning, satellites, fileName, lineNo, result));
            } else if (line.startsWith(u"s:")) {
                const qsizetype open = line.indexOf(u'"');
                const qsizetype close = open < 0 ? -1 : line.indexOf(u'"', open + 1);
                if (comma < 0 || open < 0 || close < 0)
                    RaiseImportError(fileName, lineNo,
                                     TExchange::tr("the service has no name in quotes"));
                const QStringList f =
                    ids(line.mid(2, comma - 2), 6, lineNo, TExchange::tr("A service line"));
                // The data is what follows the closing quote and a comma, empty when no comma
                // follows.
                const QString data =
                    line.mid(close + 1).startsWith(u',') ? line.mid(close + 2) : QString();
                addService(f, line.mid(open + 1, close - open - 1), data, lineNo);
            } else {
                // Lines other than blanks, "#" comments, "t:" and "s:" are errors.
                RaiseImportError(fileName, lineNo,
                                 TExchange::tr("a line that is neither transponder (t:) nor "
                                               "service (s:)"));
            }
        }
    }
    return result;
}

// --- channels.conf ---------------------------------------------------------------------

namespace {

// Maps VDR's FEC codes to the record's: 0 and 999 give 0, 12 gives 1, 23 gives 2, up to 910 giving
// 9; an unlisted code such as 67 gives 0 and adds the dropped note.
quint8 VdrFec(int code, TImportResult& result) {
    switch (code) {
    case 0:
    case 999:
        return 0;
    case 12:
        return 1;
    case 23:
        return 2;
    case 34:
        return 3;
    case 56:
        return 4;
    case 78:
        return 5;
    case 89:
        return 6;
    case 35:
        return 7;
    case 45:
        return 8;
    case 910:
        return 9;
    default:
        result.Dropped.Add(TExchange::tr("FEC 6/7 and others the record has no code for"));
        return 0;
    }
}

// "5102=deu@3,5103=mis@3" and the Dolby list after ";".
void ParseAudio(const QString& text, std::vector<TAudio>& audio) {
    // The list before ";" is MPEG audio and the one after it AC3; further lists are ignored.
    // "5102=deu@3" gives PID 5102 and "deu", and an item with neither "=" nor "@" is all PID,
    // since left() of a negative count keeps the whole text; a PID of 0 is not added.
    const QStringList lists = text.split(u';');
    for (int k = 0; k < lists.size() && k < 2; ++k)
        for (const QString& item : lists[k].split(u',', Qt::SkipEmptyParts)) {
            TAudio a;
            const qsizetype eq = item.indexOf(u'=');
            a.Pid = quint16(item.left(eq < 0 ? item.indexOf(u'@') : eq).toUInt());
            if (eq >= 0) {
                QString language = item.mid(eq + 1);
                language = language.left(language.indexOf(u'@')).left(3);
                // "deu+eng" for two languages in one stream: the first.
                language = language.left(language.indexOf(u'+'));
                a.Language = language.toLatin1();
            }
            a.AC3 = k == 1;
            if (a.Pid != 0)
                audio.push_back(a);
        }
}

} // namespace

// Each channel line must have exactly 13 colon-separated fields; blank lines, group separators and
// "#" comments are skipped.
TImportResult ReadChannelsConf(const QByteArray& bytes, const QString& fileName) {
    TImportResult result;
    const QStringList lines = Lines(bytes);
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        const int lineNo = i + 1;
        // Group separators (":name" or ":@number name") and comments.
        if (line.isEmpty() || line.startsWith(u':') || line.startsWith(u'#'))
            continue;
        const QStringList f = line.split(u':');
        if (f.size() != 13)
            RaiseImportError(
                fileName, lineNo,
                TExchange::tr("a channel line has %1 fields, 13 expected").arg(f.size()));
        TService s;
        const QString source = f[3].trimmed();
        // The source letter is read case-insensitively.
        const QChar kind = source.isEmpty() ? QChar() : source[0].toUpper();
        if (kind == u'S') {
            s.Tuner = ttSatellite;
            const QString position = source.mid(1);
            const bool west = position.endsWith(u'W', Qt::CaseInsensitive);
            const bool east = position.endsWith(u'E', Qt::CaseInsensitive);
            bool ok = false;
            // "S19.2E" reads 19.2 and "S30W" 30; a position without E or W, not a number, or above
            // 180 is an error.
            const double degrees = (west || east) ? position.chopped(1).toDouble(&ok) : -1;
            if (!ok || !(degrees >= 0 && degrees <= 180))
                RaiseImportError(
                    fileName, lineNo,
                    TExchange::tr("the source %1 names no orbital position").arg(source));
            // Rounds to tenths: 19.2 gives 192, 30 W gives -300.
            s.Orbital = int(degrees * 10 + 0.5) * (west ? -1 : 1);
            s.Root = PositionText(s.Orbital);
        } else if (kind == u'C') {
            s.Tuner = ttCable;
            s.Root = TExchange::tr("Cable");
        } else if (kind == u'T') {
            s.Tuner = ttTerrestrial;
            s.Root = TExchange::tr("Terrestrial");
        } else {
            // Channels of other sources are skipped with a note rather than ending the import.
            result.Skipped.Add(TExchange::tr("channels of sources other than satellite, cable "
                                             "and terrestrial"));
            continue;
        }
        // Name[,short name][;provider]
        QString name = f[0];
        const qsizetype semicolon = name.indexOf(u';');
        if (semicolon >= 0) {
            s.Provider = name.mid(semicolon + 1).trimmed();
            name = name.left(semicolon);
        } else {
            result.Dropped.Add(TExchange::tr("providers (services without one have no category)"));
        }
        const qsizetype shortName = name.indexOf(u',');
        // A short name after a comma is dropped, and '|' stands for ':' in names, since ':'
        // separates fields.
        s.Name = (shortName >= 0 ? name.left(shortName) : name).replace(u'|', u':').trimmed();

        const quint32 frequency =
            Number(f[1], false, fileName, lineNo, QStringLiteral("frequency"));
        // Satellite frequencies are kept as given; otherwise 474 gives 474000, 474000 stays, and
        // 474000000 gives 474000.
        if (s.Tuner == ttSatellite)
            s.Frequency = frequency;
        else // MHz, kHz or Hz, whichever the number reads as; the record wants kHz
            s.Frequency = frequency < 1000      ? frequency * 1000
                          : frequency < 1000000 ? frequency
                                                : frequency / 1000;

        // Parameters: a letter and its number each, "HC23M5O35P0S1".
        const QString params = f[2].trimmed().toUpper();
        // Each parameter is a letter followed by its digits, a bare letter giving 0. On a
        // satellite "HC23M5O35P0S1" gives polarity 0, FEC 2, modulation 2, roll-off 0 as 35 is
        // neither 25 nor 20, P ignored, and second generation.
        for (qsizetype k = 0; k < params.size();) {
            const QChar letter = params[k++];
            qsizetype end = k;
            while (end < params.size() && params[end].isDigit())
                ++end;
            const int value = params.mid(k, end - k).toInt();
            k = end;
            switch (letter.unicode()) {
            case 'H':
                s.Polarity = 0;
                break;
            case 'V':
                s.Polarity = 1;
                break;
            case 'L':
                s.Polarity = 2;
                break;
            case 'R':
                s.Polarity = 3;
                break;
            case 'C':
                if (s.Tuner == ttSatellite)
                    s.Fec = VdrFec(value, result);
                break;
            case 'I':
                s.Inversion = value == 0 ? 2 : value == 1 ? 3 : 1;
                break;
            case 'S':
                s.Second = value == 1;
                break;
            case 'O':
                s.RollOff = value == 25 ? 1 : value == 20 ? 2 : 0;
                break;
            case 'N':
                s.Pilot = value == 1;
                break;
            case 'P':
                if (s.Tuner == ttTerrestrial)
                    s.Plp = quint16(value + 1);
                break;
            case 'M':
                if (s.Tuner == ttCable)
                    s.Polarity = value == 16    ? 1
                                 : value == 32  ? 2
                                 : value == 64  ? 3
                                 : value == 128 ? 4
                                 : value == 256 ? 5
                                                : 0;
                else if (s.Tuner == ttSatellite)
                    s.Modulation = value == 2                 ? 1
                                   : value == 5               ? 2
                                   : value == 6 || value == 7 ? 3
                                                              : 0;
                break;
            case 'B':
                if (s.Tuner == ttTerrestrial) {
                    if (value >= 6 && value <= 8)
                        s.Polarity = quint8(value - 6);
                    else
                        result.Dropped.Add(TExchange::tr("bandwidths other than 6, 7 and 8 MHz"));
                }
                break;
            default:
                // Guard interval, transmission mode, hierarchy, low-priority code rate:
                // DVB-T details the record has no field for.
                break;
            }
        }
        // Noted for every terrestrial channel, as guard interval and the like are not kept.
        if (s.Tuner == ttTerrestrial)
            result.Dropped.Add(TExchange::tr("code rates, transmission mode, guard interval and "
                                             "hierarchy of DVB-T"));
        if (s.Tuner == ttSatellite && s.Modulation == 0 && !s.Second)
            s.Modulation = 1; // DVB-S is QPSK
        // The symbol rate is kept as given.
        s.Symbolrate = Number(f[4], false, fileName, lineNo, QStringLiteral("symbol rate"));

        // VPID[+PCR][=stream type]
        QString vpid = f[5];
        // "1255+1256=27" gives VideoPid 1255, PcrPid 1256 and vfH264; stream type 36 gives vfH265,
        // any other vfMPEG2.
        const qsizetype eq = vpid.indexOf(u'=');
        if (eq >= 0) {
            const int streamType = vpid.mid(eq + 1).toInt();
            s.VideoFormat = streamType == 27 ? vfH264 : streamType == 36 ? vfH265 : vfMPEG2;
            vpid = vpid.left(eq);
        }
        const qsizetype plus = vpid.indexOf(u'+');
        if (plus >= 0) {
            s.PcrPid = quint16(vpid.mid(plus + 1).toUInt());
            vpid = vpid.left(plus);
        }
        s.VideoPid = quint16(Number(vpid, false, fileName, lineNo, QStringLiteral("VPID")));
        // A radio channel has no video PID (VDR writes 0 or 1).
        s.Video = s.VideoPid > 1;
        ParseAudio(f[6], s.Audio);
        const QString tpid = f[7];
        // The teletext PID comes before ";"; a list after it is noted as dropped.
        s.TeletextPid = quint16(tpid.left(tpid.indexOf(u';')).toUInt());
        if (tpid.contains(u';'))
            result.Dropped.Add(TExchange::tr("subtitle PIDs"));
        // Any CA value but "0" or empty marks the channel encrypted.
        s.Encrypted = f[8].trimmed() != u"0" && !f[8].trimmed().isEmpty();
        // Fields 9 to 11 are SID, NID and TID in that order; the thirteenth field is not read.
        s.Sid = quint16(Number(f[9], false, fileName, lineNo, QStringLiteral("SID")));
        s.Nid = quint16(Number(f[10], false, fileName, lineNo, QStringLiteral("NID")));
        s.Tid = quint16(Number(f[11], false, fileName, lineNo, QStringLiteral("TID")));
        AddChannels(s, result);
    }
    return result;
}

} // namespace ReceiverList
