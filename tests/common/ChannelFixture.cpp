/*
 * Builds channel records field by field for tests and turns lists of them into channel file
 * images. TChannelRecBuilder holds one record, FRec, plus the raw bytes of root, category and
 * name. Each name setter stores its bytes and repacks all three fields, so the setters can be
 * called in any order. Chained setters return the builder, and Build, Bytes and Channel read the
 * record as it stands. MakeChannelHeader, MakeChannelFile and WriteChannelFile put a seven-byte
 * header before the records laid end to end and write that image to a file.
 */
#include "common/ChannelFixture.h"

#include "channels/UChannelUtils.h"
#include "common/TestSupport.h"

#include <algorithm>
#include <cstring>

TChannelRecBuilder::TChannelRecBuilder() = default;

// Each field takes at most 25 bytes. Name bytes beyond 25 spill into the unused room after the
// Root text, then after the Category text, as a count byte followed by up to 24 minus the field's
// length bytes. Example: a 40-byte name with a 10-byte root leaves 15 bytes over. The root gets
// count 14 at Chars[10] and 14 bytes at Chars[11..24]. The last byte goes to the category.
void TChannelRecBuilder::PackNames() {
    // Clearing first means a shorter text leaves no bytes of an earlier, longer one behind.
    std::memset(&FRec.Root, 0, sizeof FRec.Root);
    std::memset(&FRec.Category, 0, sizeof FRec.Category);
    std::memset(&FRec.ChannelName, 0, sizeof FRec.ChannelName);
    const auto put = [](ShortString25& field, const QByteArray& text) {
        const int len = std::min<int>(int(text.size()), 25);
        field.Len = quint8(len);
        std::memcpy(field.Chars, text.constData(), size_t(len));
    };
    put(FRec.Root, FRoot);
    put(FRec.Category, FCategory);
    put(FRec.ChannelName, FName);
    QByteArray rest = FName.mid(25);
    for (ShortString25* field : {&FRec.Root, &FRec.Category}) {
        const int len = field->Len;
        // A field longer than 23 bytes has no room for a count byte plus at least one byte, so it
        // takes no overflow. With length 23, exactly one byte fits at Chars[24].
        if (rest.isEmpty() || len > 23)
            continue;
        const int d = std::min<int>(24 - len, int(rest.size()));
        field->Chars[len] = quint8(d);
        std::memcpy(field->Chars + len + 1, rest.constData(), size_t(d));
        rest = rest.mid(d);
    }
}

TChannelRecBuilder& TChannelRecBuilder::RootBytes(const QByteArray& bytes) {
    FRoot = bytes;
    PackNames();
    return *this;
}

TChannelRecBuilder& TChannelRecBuilder::CategoryBytes(const QByteArray& bytes) {
    FCategory = bytes;
    PackNames();
    return *this;
}

TChannelRecBuilder& TChannelRecBuilder::NameBytes(const QByteArray& bytes) {
    FName = bytes;
    PackNames();
    return *this;
}

TChannelRecBuilder& TChannelRecBuilder::Root(const QString& text) {
    return RootBytes(EncodeName(text));
}

TChannelRecBuilder& TChannelRecBuilder::Category(const QString& text) {
    return CategoryBytes(EncodeName(text));
}

TChannelRecBuilder& TChannelRecBuilder::Name(const QString& text) {
    return NameBytes(EncodeName(text));
}

TChannelRecBuilder& TChannelRecBuilder::TunerType(quint8 value) {
    FRec.TunerData.TunerType = value;
    return *this;
}

TChannelRecBuilder& TChannelRecBuilder::Group(quint8 value) {
    FRec.TunerData.ChannelGroup = value;
    return *this;
}

TChannelRecBuilder& TChannelRecBuilder::Flags(quint8 value) {
    FRec.TunerData.Flags = value;
    return *this;
}

static void SetBit(quint8& byte, quint8 mask, bool value) {
    // Only the bits in mask change; the other bits of the byte are kept.
    byte = value ? quint8(byte | mask) : quint8(byte & ~mask);
}

TChannelRecBuilder& TChannelRecBuilder::SubChannel(bool value) {
    SetBit(FRec.TunerData.Flags, flSubChannel, value);
    return *this;
}

TChannelRecBuilder& TChannelRecBuilder::Video(bool value) {
    SetBit(FRec.TunerData.Flags, flVideo, value);
    return *this;
}

TChannelRecBuilder& TChannelRecBuilder::Encrypted(bool value) {
    SetBit(FRec.TunerData.Flags, flEncrypted, value);
    return *this;
}

TChannelRecBuilder& TChannelRecBuilder::RDS(bool value) {
    SetBit(FRec.TunerData.Flags, flRDS, value);
    return *this;
}

TChannelRecBuilder& TChannelRecBuilder::AutoUpdate(bool value) {
    // Stored inverted: the record marks channels that are not updated automatically, so false sets
    // the bit.
    SetBit(FRec.TunerData.Flags, flNoAutoUpdate, !value);
    return *this;
}

TChannelRecBuilder& TChannelRecBuilder::SecondGeneration(bool value) {
    SetBit(FRec.TunerData.SatModulation, smSecondGeneration, value);
    return *this;
}

TChannelRecBuilder& TChannelRecBuilder::SatModulation(quint8 value) {
    FRec.TunerData.SatModulation = value;
    return *this;
}

TChannelRecBuilder& TChannelRecBuilder::AudioFormat(quint8 value) {
    // The audio format lives in the low four bits and the video format in the high four. Example:
    // AVFormat 0x2F with AudioFormat(3) gives 0x23.
    FRec.TunerData.AVFormat = quint8((FRec.TunerData.AVFormat & 0xF0) | (value & 0x0F));
    return *this;
}

TChannelRecBuilder& TChannelRecBuilder::VideoFormat(quint8 value) {
    // Only the low four bits of value survive the shift and the cast to one byte; the audio nibble
    // is kept.
    FRec.TunerData.AVFormat = quint8((FRec.TunerData.AVFormat & 0x0F) | (value << 4));
    return *this;
}

TChannelRecBuilder& TChannelRecBuilder::Speakers(quint8 value) {
    FRec.TunerData.AudioChannel = value;
    return *this;
}

TChannelRecBuilder& TChannelRecBuilder::Language(const QByteArray& code) {
    // Zero-filling first means a code shorter than three bytes leaves zeros, not old letters; a
    // longer one is cut to three.
    std::memset(FRec.TunerData.Language, 0, 3);
    std::memcpy(FRec.TunerData.Language, code.constData(),
                size_t(std::min<qsizetype>(code.size(), 3)));
    return *this;
}

TChannelRecBuilder& TChannelRecBuilder::EPGFlags(quint8 value) {
    FRec.TunerData.EPGFlags = value;
    return *this;
}

TChannelRecBuilder& TChannelRecBuilder::SID(quint16 value) {
    FRec.TunerData.Service_ID = value;
    return *this;
}

TChannelRecBuilder& TChannelRecBuilder::TID(quint16 value) {
    FRec.TunerData.TransportStream_ID = value;
    return *this;
}

TChannelRecBuilder& TChannelRecBuilder::NID(quint16 value) {
    FRec.TunerData.OriginalNetwork_ID = value;
    return *this;
}

TChannelRecBuilder& TChannelRecBuilder::Ids(quint16 sid, quint16 tid, quint16 nid) {
    return SID(sid).TID(tid).NID(nid);
}

TChannelRecBuilder& TChannelRecBuilder::Frequency(quint32 value) {
    FRec.TunerData.Frequency = value;
    return *this;
}

TChannelRecBuilder& TChannelRecBuilder::Symbolrate(quint32 value) {
    FRec.TunerData.Symbolrate = value;
    return *this;
}

TChannelRecBuilder& TChannelRecBuilder::OrbitalPos(quint16 value) {
    FRec.TunerData.OrbitalPos = value;
    return *this;
}

TChannelRecBuilder& TChannelRecBuilder::Polarity(quint8 value) {
    FRec.TunerData.Polarity = value;
    return *this;
}

TChannelRecBuilder& TChannelRecBuilder::FEC(quint8 value) {
    FRec.TunerData.FEC = value;
    return *this;
}

TChannelRecBuilder& TChannelRecBuilder::AudioPID(quint16 value) {
    FRec.TunerData.Audio_PID = value;
    return *this;
}

TChannelRecBuilder& TChannelRecBuilder::VideoPID(quint16 value) {
    FRec.TunerData.Video_PID = value;
    return *this;
}

TChannelRecBuilder& TChannelRecBuilder::IPTV(quint8 a, quint8 b, quint8 c, quint8 d, quint32 port) {
    FRec.TunerData.TunerType = ttIPTV;
    FRec.TunerData.Frequency = (quint32(a) << 24) | (quint32(b) << 16) | (quint32(c) << 8) | d;
    FRec.TunerData.Symbolrate = port;
    return *this;
}

TChannelRecBuilder& TChannelRecBuilder::Byte(int offset, quint8 value) {
    // Writes one raw byte anywhere in the record, past all field setters. The bound is checked
    // only where Q_ASSERT is active.
    Q_ASSERT(offset >= 0 && offset < int(sizeof FRec));
    reinterpret_cast<quint8*>(&FRec)[offset] = value;
    return *this;
}

TChannelRec TChannelRecBuilder::Build() const {
    return FRec;
}

QByteArray TChannelRecBuilder::Bytes() const {
    return QByteArray(reinterpret_cast<const char*>(&FRec), sizeof FRec);
}

std::unique_ptr<TChannel> TChannelRecBuilder::Channel() const {
    return std::make_unique<TChannel>(FRec);
}

TChannelRecBuilder Main(QAnyStringView name, QAnyStringView category, QAnyStringView root) {
    return TChannelRecBuilder()
        .Name(name.toString())
        .Category(category.toString())
        .Root(root.toString())
        .Video();
}

TChannelRecBuilder Sub(QAnyStringView name, QAnyStringView category, QAnyStringView root) {
    // The same as Main, with the sub-channel flag set on top.
    return Main(name, category, root).SubChannel();
}

QByteArray MakeChannelHeader(const QByteArray& id, quint8 versionHi, quint8 versionLo) {
    // Byte 0 holds 4 and bytes 1 to 4 the id. A shorter id leaves zeros, and a longer one is cut
    // to four bytes. Bytes 5 and 6 hold the version.
    QByteArray header(7, '\0');
    header[0] = 4;
    for (int i = 0; i < 4 && i < id.size(); ++i)
        header[1 + i] = id[i];
    header[5] = char(versionHi);
    header[6] = char(versionLo);
    return header;
}

QByteArray MakeChannelFile(const QList<TChannelRec>& records, const QByteArray& header) {
    // Records are appended as their raw bytes with nothing between them, so the image length is
    // the header length plus the record count times the record size.
    QByteArray image = header;
    for (const TChannelRec& rec : records)
        image.append(reinterpret_cast<const char*>(&rec), sizeof rec);
    return image;
}

bool WriteChannelFile(const QString& fileName, const QList<TChannelRec>& records,
                      const QByteArray& header) {
    // The result is whatever WriteWholeFile reports for the whole image.
    return WriteWholeFile(fileName, MakeChannelFile(records, header));
}
