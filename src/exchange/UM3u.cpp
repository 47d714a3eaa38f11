#include "exchange/UM3u.h"

#include "channels/UChannel.h"
#include "channels/UChannelRec.h"
#include "channels/UChannelUtils.h"
#include "document/UByteWriter.h"
#include "document/UChannelTreeModel.h"

#include <QStringDecoder>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <utility>

namespace M3u {

namespace {

constexpr quint32 DefaultUdpPort = 1234;
constexpr quint32 DefaultRtpPort = 5004;

bool ParseIPv4(QStringView text, quint32& value) {
    const auto parts = text.split(u'.');
    if (parts.size() != 4)
        return false;
    value = 0;
    for (QStringView part : parts) {
        if (part.isEmpty() || part.size() > 3)
            return false;
        bool ok = false;
        const uint number = part.toUInt(&ok);
        if (!ok || number > 255 || !part.front().isDigit())
            return false;
        value = (value << 8) | number;
    }
    return true;
}

bool IsMulticast(quint32 ip) {
    return (ip >> 28) == 0xE;
}

// #EXTINF:<duration> key="value" ...,<title>
struct TExtInf {
    QString Title;
    QString TvgName;
    QString TvgId;
    QString Group;
    bool Radio = false;
};

bool IsTrue(const QString& value) {
    const QString v = value.trimmed().toLower();
    return v == u"true" || v == u"1" || v == u"yes" || v == u"radio";
}

TExtInf ParseExtInf(QStringView line, const QString& fileName, int lineNo) {
    TExtInf info;
    qsizetype i = line.indexOf(u':') + 1;
    // The duration.
    while (i < line.size() && line[i] != u' ' && line[i] != u',' && line[i] != u'\t')
        ++i;
    while (i < line.size() && line[i] != u',') {
        if (line[i].isSpace()) {
            ++i;
            continue;
        }
        const qsizetype keyStart = i;
        while (i < line.size() && line[i] != u'=' && line[i] != u',' && !line[i].isSpace())
            ++i;
        const QString key = line.mid(keyStart, i - keyStart).toString().toLower();
        if (i >= line.size() || line[i] != u'=')
            continue; // a bare word: players ignore it
        ++i;
        QString value;
        if (i < line.size() && line[i] == u'"') {
            const qsizetype close = line.indexOf(u'"', i + 1);
            if (close < 0)
                RaiseImportError(fileName, lineNo,
                                 TExchange::tr("the value of %1 has no closing quote").arg(key));
            value = line.mid(i + 1, close - i - 1).toString();
            i = close + 1;
        } else {
            const qsizetype start = i;
            while (i < line.size() && line[i] != u',' && !line[i].isSpace())
                ++i;
            value = line.mid(start, i - start).toString();
        }
        if (key == u"tvg-name")
            info.TvgName = value;
        else if (key == u"tvg-id")
            info.TvgId = value;
        else if (key == u"group-title")
            info.Group = value;
        else if (key == u"radio" || key == u"tvg-type")
            info.Radio = IsTrue(value);
    }
    if (i < line.size())
        info.Title = line.mid(i + 1).trimmed().toString();
    return info;
}

// "nid-tid-sid" as Write gives it.
bool ParseTvgId(const QString& text, quint16& nid, quint16& tid, quint16& sid) {
    const QStringList parts = text.split(u'-');
    if (parts.size() != 3)
        return false;
    quint16 values[3];
    for (int k = 0; k < 3; ++k) {
        bool ok = false;
        const uint v = parts[k].toUInt(&ok);
        if (!ok || v > 0xFFFF)
            return false;
        values[k] = quint16(v);
    }
    nid = values[0];
    tid = values[1];
    sid = values[2];
    return true;
}

// A name as the file takes it: on one line, and inside an attribute with ' for ". Plain ASCII
// names, most of them, go over as their stored bytes; others as UTF-8, in which the three
// characters replaced are the ASCII bytes they are and no other character has such a byte.
void PutName(TByteWriter& out, QByteArrayView utf8, bool attribute) {
    char* end =
        std::transform(utf8.begin(), utf8.end(), out.Room(utf8.size()), [attribute](char b) {
            return b == '\r' || b == '\n' ? ' ' : attribute && b == '"' ? '\'' : b;
        });
    out.Advance(end);
}

void PutDotted(TByteWriter& out, quint32 ip) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.PutNumber((ip >> shift) & 0xFF);
        if (shift > 0)
            out.Put('.');
    }
}

} // namespace

QString ParseStreamAddress(const QString& url, TStreamAddress& address) {
    const qsizetype schemeEnd = url.indexOf(u"://");
    const QString scheme = schemeEnd > 0 ? url.left(schemeEnd).toLower() : QString();
    if (scheme == u"http" || scheme == u"https")
        return TExchange::tr("http(s):// addresses (the viewer's IPTV channels are udp:// or "
                             "rtp:// streams)");
    if (scheme != u"udp" && scheme != u"rtp")
        return TExchange::tr("addresses other than udp:// and rtp://");
    address = TStreamAddress{};
    address.Rtp = scheme == u"rtp";
    QStringView rest = QStringView(url).mid(schemeEnd + 3);
    QStringView query;
    const qsizetype q = rest.indexOf(u'?');
    if (q >= 0) {
        query = rest.mid(q + 1);
        rest = rest.left(q);
    }
    const qsizetype slash = rest.indexOf(u'/');
    if (slash >= 0)
        rest = rest.left(slash);
    const qsizetype at = rest.lastIndexOf(u'@');
    if (at >= 0) {
        const QStringView source = rest.left(at);
        if (!source.isEmpty() && !ParseIPv4(source, address.Source))
            return TExchange::tr("addresses whose host is not an IPv4 address");
        rest = rest.mid(at + 1);
    }
    // Some players name the sender of a source-specific multicast in the query instead.
    for (QStringView pair : query.split(u'&')) {
        const qsizetype eq = pair.indexOf(u'=');
        if (eq > 0 && (pair.left(eq) == u"source" || pair.left(eq) == u"sources") &&
            !ParseIPv4(pair.mid(eq + 1), address.Source))
            return TExchange::tr("addresses whose host is not an IPv4 address");
    }
    if (rest.startsWith(u'['))
        return TExchange::tr("addresses whose host is not an IPv4 address");
    const qsizetype colon = rest.lastIndexOf(u':');
    const QStringView host = colon >= 0 ? rest.left(colon) : rest;
    if (!ParseIPv4(host, address.Address))
        return TExchange::tr("addresses whose host is not an IPv4 address");
    if (colon < 0) {
        address.Port = address.Rtp ? DefaultRtpPort : DefaultUdpPort;
    } else {
        bool ok = false;
        const uint port = rest.mid(colon + 1).toUInt(&ok);
        if (!ok || port == 0 || port > 65535)
            return TExchange::tr("addresses whose port is not a number from 1 to 65535");
        address.Port = port;
    }
    return QString();
}

TImportResult Read(const QByteArray& bytes, const QString& fileName, const QString& root) {
    TImportResult result;
    QByteArrayView data(bytes);
    if (data.startsWith("\xEF\xBB\xBF"))
        data = data.sliced(3);
    if (data.contains('\0'))
        RaiseImportError(fileName, int(data.first(data.indexOf('\0')).count('\n')) + 1,
                         TExchange::tr("this is no text file"));

    std::optional<TExtInf> pending;
    QString nextGroup; // #EXTGRP: for the next entry
    int lineNo = 0;
    qsizetype pos = 0;
    while (pos < data.size()) {
        qsizetype eol = data.indexOf('\n', pos);
        if (eol < 0)
            eol = data.size();
        QByteArrayView raw = data.sliced(pos, eol - pos);
        pos = eol + 1;
        ++lineNo;
        if (raw.endsWith('\r'))
            raw.chop(1);
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString line = QString(decoder(raw)).trimmed();
        if (decoder.hasError())
            RaiseImportError(fileName, lineNo, TExchange::tr("the text is not UTF-8"));
        if (line.isEmpty())
            continue;
        if (line.startsWith(u'#')) {
            if (line.startsWith(u"#EXTINF:", Qt::CaseInsensitive)) {
                if (pending)
                    result.Skipped.Add(TExchange::tr("entries without an address"));
                pending = ParseExtInf(line, fileName, lineNo);
            } else if (line.startsWith(u"#EXTGRP:", Qt::CaseInsensitive)) {
                nextGroup = line.mid(8).trimmed();
            }
            continue; // #EXTM3U and every other directive
        }
        TExtInf info = pending.value_or(TExtInf{});
        pending.reset();
        if (info.Group.isEmpty())
            info.Group = nextGroup;
        nextGroup.clear();

        TStreamAddress address;
        const QString reason = ParseStreamAddress(line, address);
        if (!reason.isEmpty()) {
            result.Skipped.Add(reason);
            continue;
        }
        auto channel = std::make_unique<TChannel>();
        TTuner& t = channel->Rec.TunerData;
        t.TunerType = ttIPTV;
        t.Frequency = address.Address;
        t.Symbolrate = address.Port;
        t.LNB_LOF = quint16((address.Source >> 24) | (((address.Source >> 16) & 0xFF) << 8));
        t.FEC = quint8(address.Source >> 8);
        t.Polarity = quint8(address.Source);
        if (!info.Radio)
            t.Flags |= flVideo;
        quint16 nid = 0, tid = 0, sid = 0;
        if (ParseTvgId(info.TvgId, nid, tid, sid)) {
            t.OriginalNetwork_ID = nid;
            t.TransportStream_ID = tid;
            t.Service_ID = sid;
        }
        QString name = info.Title;
        if (name.isEmpty())
            name = info.TvgName;
        if (name.isEmpty())
            name = line;
        NoteUnstorableNames(result.Dropped, root, info.Group, name);
        if (SetNamesCut(*channel, root, info.Group, name))
            result.Dropped.Add(TExchange::tr("the end of names longer than the record holds"));
        if (address.Rtp)
            result.Dropped.Add(
                TExchange::tr("rtp:// (the record keeps only the address and port)"));
        result.Channels.push_back(std::move(channel));
    }
    if (pending)
        result.Skipped.Add(TExchange::tr("entries without an address"));
    return result;
}

QString SatIpBase(const QString& server) {
    QString base = server.trimmed();
    if (base.isEmpty())
        return base;
    if (!base.contains(u"://"))
        base.prepend(QStringLiteral("rtsp://"));
    if (!base.endsWith(u'/'))
        base += u'/';
    return base;
}

namespace {

// The SAT>IP address of one channel's transponder at the server's base, in UTF-8 at the end of
// url, up to its PIDs: the addresses go straight into the playlist's bytes, as a text of its own
// per channel cost an export of 100,000 channels a third of its time. False, with url
// unchanged, for a tuner type SAT>IP has no parameters for.
bool PutSatIpTransponder(TByteWriter& url, QByteArrayView base, const TChannel& c) {
    const TTuner& t = c.Rec.TunerData;
    const qsizetype start = url.Mark();
    url.Put(base);
    char separator = '?';
    // Starts the next parameter; its value is written to what this returns.
    const auto param = [&](QByteArrayView name) -> TByteWriter& {
        url.Put(separator);
        separator = '&';
        url.Put(name);
        url.Put('=');
        return url;
    };
    // Frequencies in MHz, with the three decimals of the kHz when they are not all 0.
    const auto putMhz = [](TByteWriter& out, quint32 khz) {
        out.PutNumber(khz / 1000);
        if (const quint32 decimals = khz % 1000; decimals != 0) {
            char* at = out.Room(4);
            *at++ = '.';
            *at++ = char('0' + decimals / 100);
            *at++ = char('0' + decimals / 10 % 10);
            *at++ = char('0' + decimals % 10);
            out.Advance(at);
        }
    };
    const bool second = c.Modulation2();
    switch (c.Tuner()) {
    case ttSatellite: {
        static constexpr QByteArrayView Pol[] = {"h", "v", "l", "r"};
        static constexpr QByteArrayView Fec[] = {"auto", "12", "23", "34", "56",
                                                 "78",   "89", "35", "45", "910"};
        const quint32 khz = t.Frequency < 1000000 ? t.Frequency * 1000 : t.Frequency;
        param("src").Put('1');
        putMhz(param("freq"), khz);
        if (t.Polarity < 4)
            param("pol").Put(Pol[t.Polarity]);
        param("msys").Put(second ? QByteArrayView("dvbs2") : QByteArrayView("dvbs"));
        const int modulation = t.SatModulation & smModulationMask;
        if (modulation == 1)
            param("mtype").Put("qpsk");
        else if (modulation == 2)
            param("mtype").Put("8psk");
        param("sr").PutNumber(t.Symbolrate);
        if (t.FEC > 0 && t.FEC < 10)
            param("fec").Put(Fec[t.FEC]);
        break;
    }
    case ttCable: {
        static constexpr QByteArrayView Qam[] = {"", "16qam", "32qam", "64qam", "128qam", "256qam"};
        putMhz(param("freq"), t.Frequency);
        param("msys").Put(second ? QByteArrayView("dvbc2") : QByteArrayView("dvbc"));
        param("sr").PutNumber(t.Symbolrate);
        if (t.Polarity > 0 && t.Polarity < 6)
            param("mtype").Put(Qam[t.Polarity]);
        break;
    }
    case ttTerrestrial: {
        static const int Bandwidth[] = {6, 7, 8};
        putMhz(param("freq"), t.Frequency);
        param("msys").Put(second ? QByteArrayView("dvbt2") : QByteArrayView("dvbt"));
        if (t.Polarity < 3)
            param("bw").PutNumber(Bandwidth[t.Polarity]);
        break;
    }
    default:
        url.Truncate(start);
        return false;
    }
    return true;
}

// The PIDs parameter that ends a channel's SAT>IP address: PID 0 first, then each of the
// channel's PIDs once. Every tuner type with an address has a parameter before it.
void PutSatIpPids(TByteWriter& url, const TChannel& c) {
    const TTuner& t = c.Rec.TunerData;
    std::array<quint16, 6> pids = {0};
    size_t count = 1;
    for (quint16 pid : {t.PMT_PID, t.Video_PID, t.Audio_PID, t.Teletext_PID, t.PCR_PID})
        if (pid != 0 && pid < 0x1FFF &&
            std::find(pids.begin(), pids.begin() + count, pid) == pids.begin() + count)
            pids[count++] = pid;
    url.Put("&pids=");
    for (size_t i = 0; i < count; ++i) {
        if (i > 0)
            url.Put(',');
        url.PutNumber(pids[i]);
    }
}

// SAT>IP addresses with the part before the PIDs made once for each run of channels on one
// transponder: a list comes in such runs, as a scan finds its channels, and writing those
// parameters on every row was more than a quarter of the work of a playlist.
class TSatIpAddresses {
public:
    explicit TSatIpAddresses(QByteArray base) : FBase(std::move(base)) {}

    // Writes the channel's address; false, with nothing written, as PutSatIpTransponder.
    bool Put(TByteWriter& url, const TChannel& c) {
        const TTuner& t = c.Rec.TunerData;
        // Every field the parameters are made of (the second generation is a bit of the
        // modulation's).
        const TKey key{t.TunerType, t.SatModulation, t.Polarity, t.FEC, t.Frequency, t.Symbolrate};
        if (FTransponder.isNull() || key != FKey) {
            const qsizetype start = url.Mark();
            // Whatever was kept stays right for its own transponder.
            if (!PutSatIpTransponder(url, FBase, c))
                return false;
            FKey = key;
            // In place: on a list sorted by name the transponder may change on every row.
            const QByteArrayView made = url.Since(start);
            FTransponder.resize(made.size());
            std::memcpy(FTransponder.data(), made.data(), size_t(made.size()));
        } else {
            url.Put(FTransponder);
        }
        PutSatIpPids(url, c);
        return true;
    }

private:
    struct TKey {
        quint8 Tuner;
        quint8 SatModulation;
        quint8 Polarity;
        quint8 FEC;
        quint32 Frequency;
        quint32 Symbolrate;
        bool operator==(const TKey&) const = default;
    };

    QByteArray FBase;
    TKey FKey{};
    // The address up to its PIDs; null while none is kept.
    QByteArray FTransponder;
};

} // namespace

TWriteResult Write(const TChannelTreeModel& tree, bool checkedOnly, const QString& satIpServer,
                   TByteSink sink, qsizetype pieceSize) {
    TWriteResult result;
    const QByteArray base = SatIpBase(satIpServer).toUtf8();
    TSatIpAddresses satIp(base);
    // The entries go straight into the file's UTF-8 bytes, which for 100,000 channels is half
    // the memory of a text converted at the end, and no second pass over it.
    TByteWriter out(std::move(sink), pieceSize);
    out.Put("#EXTM3U\r\n");
    TNameUtf8 nameUtf8;
    TNameUtf8 categoryUtf8;
    for (int row = 0; row < tree.TopCount(); ++row) {
        if (checkedOnly && !tree.IsNodeChecked(row))
            continue;
        const TChannel& c = *tree.ChannelAt(row);
        if (c.Tuner() != ttIPTV && base.isEmpty()) {
            result.Skipped.Add(TExchange::tr("channels that are not IPTV, with no SAT>IP server "
                                             "named"));
            continue;
        }
        out.PassOnWhenFull();
        const qsizetype entry = out.Mark();
        const TStoredName name(c, nfName);
        const QByteArrayView nameBytes = nameUtf8.Of(name);
        const TStoredName category(c, nfCategory);
        out.Put("#EXTINF:-1 tvg-id=\"");
        out.PutNumber(c.NID());
        out.Put('-');
        out.PutNumber(c.TID());
        out.Put('-');
        out.PutNumber(c.SID());
        out.Put("\" tvg-name=\"");
        PutName(out, nameBytes, true);
        out.Put("\" group-title=\"");
        PutName(out, categoryUtf8.Of(category), true);
        out.Put('"');
        if (!c.IsVideo())
            out.Put(" radio=\"true\"");
        out.Put(',');
        PutName(out, nameBytes, false);
        out.Put("\r\n");
        if (c.Tuner() == ttIPTV) {
            const TTuner& t = c.Rec.TunerData;
            const quint32 source = (quint32(t.LNB_LOF & 0xFF) << 24) |
                                   (quint32(t.LNB_LOF >> 8) << 16) | (quint32(t.FEC) << 8) |
                                   t.Polarity;
            const quint32 ip = c.IPInt();
            out.Put("udp://");
            if (source != 0) {
                PutDotted(out, source);
                out.Put('@');
            } else if (IsMulticast(ip)) {
                out.Put('@');
            }
            PutDotted(out, ip);
            out.Put(':');
            out.PutNumber(c.IPPort() & 0xFFFF);
        } else if (!satIp.Put(out, c)) {
            out.Truncate(entry);
            result.Skipped.Add(TExchange::tr("ATSC and stream channels (SAT>IP has no address "
                                             "for them)"));
            continue;
        }
        out.Put("\r\n");
        ++result.Written;
    }
    out.Finish();
    return result;
}

TWriteResult Write(const TChannelTreeModel& tree, bool checkedOnly, const QString& satIpServer) {
    QByteArray bytes;
    // About two hundred bytes an entry: one allocation for most lists.
    bytes.reserve(qsizetype(tree.TopCount()) * 200);
    TWriteResult result =
        Write(tree, checkedOnly, satIpServer, AppendTo(bytes), TByteWriter::Whole);
    result.Bytes = std::move(bytes);
    return result;
}

} // namespace M3u
