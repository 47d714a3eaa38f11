/*
 * Checks TChannel and its 132-byte TChannelRec against the file layout they mirror: where each
 * field sits, how a name is packed into the name field and spills into the tails of the root and
 * category fields, how text is encoded under a code page, and how flags, the EPG id, duplicates,
 * display text, separators and streaming behave. Records are built byte by byte with
 * TChannelRecBuilder and wrapped in a TChannel. Failures are captured as text with ErrorOf, which
 * yields an empty string when nothing is thrown. Each test starts on code page 1252, and cleanup
 * clears all three providers so that no test sees another's settings.
 */
#include "channels/UChannel.h"
#include "channels/UChannelUtils.h"
#include "common/ChannelFixture.h"
#include "common/TestSupport.h"
#include "platform/UOrvaneError.h"

#include <QBuffer>
#include <QTest>

#include <cstring>
#include <functional>

using namespace Qt::StringLiterals;

// Registers the record type so the isDuplicate data table can carry whole records as columns.
Q_DECLARE_METATYPE(TChannelRec)

namespace {

// Returns count letters counting up from first and wrapping inside first's case; for example,
// Bytes(3, 'y') is "yza" and Bytes(28, 'A') ends in "AB".
QByteArray Bytes(int count, char first = 'a') {
    // Letters only, so that every byte is one character in every code page under test.
    const char base = first >= 'a' ? 'a' : 'A';
    QByteArray bytes;
    for (int i = 0; i < count; ++i)
        bytes += char(base + (first - base + i) % 26);
    return bytes;
}

// Decodes with Latin-1; since Bytes only yields letters, this gives the same text a 1252 decode
// would.
QString Text(const QByteArray& ascii) {
    return QString::fromLatin1(ascii);
}

// Takes the whole field, length byte and all character slots, so comparisons also catch stray tail
// bytes behind the visible text.
QByteArray FieldBytes(const ShortString25& field) {
    return QByteArray(reinterpret_cast<const char*>(&field), sizeof field);
}

} // namespace

// Qt Test slots run in declaration order, with init before and cleanup after every one; the _data
// slots feed table rows to the slot of the same name.
class TestChannel : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void recordFieldsSitAtTheirOffsets();

    void setNamePacksLikeTheFile_data();
    void setNamePacksLikeTheFile();
    void thirtyByteNameFillsRootTail();
    void nameOfTwentyFiveBytesHasNoTails();
    void rootOfTwentyFourBytesSendsOverflowToCategory();
    void refusedNamesLeaveRecordUnchanged_data();
    void refusedNamesLeaveRecordUnchanged();
    void changingRootRepacksOverflow();
    void doubleBytePageCountsBytes();
    void unmappableCharactersCountAsOneByte();
    void damagedLengthAndCountBytesStayInsideTheirFields();
    void unknownCodePageFallsBackToSystemPage();

    void flagZeroIsMainRadioFreeAutoUpdate();
    void flagSettersTouchOnlyTheirBit();
    void epgChannelId_data();
    void epgChannelId();
    void isDuplicate_data();
    void isDuplicate();
    void textProperties();
    void separatorsComeFromTheirProviders();
    void streamReadAndWrite();
};

void TestChannel::init() {
    // 1252 is the page most tests assume, so each letter counts as exactly one byte.
    SetNameCodePageProvider([] { return 1252; });
}

// Tests that install their own page or separator providers rely on this reset rather than
// restoring the providers themselves.
void TestChannel::cleanup() {
    SetNameCodePageProvider({});
    SetChannelSeparatorProvider({});
    SetRootSeparatorProvider({});
}

// A default TChannel must serialize to 132 zero bytes, because every field is checked against an
// all-zero remainder after its marker is blanked.
void TestChannel::recordFieldsSitAtTheirOffsets() {
    // Each field gets a marker whose little-endian bytes must appear at its offset.
    struct TField {
        const char* Name;
        std::function<void(TChannelRec&)> Set;
        int Offset;
        QByteArray Expected;
    };
    const QList<TField> fields = {
        {"TunerType", [](TChannelRec& r) { r.TunerData.TunerType = 0xA1; }, 0, "\xA1"},
        {"ChannelGroup", [](TChannelRec& r) { r.TunerData.ChannelGroup = 0xA2; }, 1, "\xA2"},
        {"SatModulationSystem", [](TChannelRec& r) { r.TunerData.SatModulationSystem = 0xA3; }, 2,
         "\xA3"},
        {"Flags", [](TChannelRec& r) { r.TunerData.Flags = 0xA4; }, 3, "\xA4"},
        {"Frequency", [](TChannelRec& r) { r.TunerData.Frequency = 0x11223344; }, 4,
         "\x44\x33\x22\x11"},
        {"Symbolrate", [](TChannelRec& r) { r.TunerData.Symbolrate = 0x55667788; }, 8,
         "\x88\x77\x66\x55"},
        {"LNB_LOF", [](TChannelRec& r) { r.TunerData.LNB_LOF = 0x99AA; }, 12, "\xAA\x99"},
        {"PMT_PID", [](TChannelRec& r) { r.TunerData.PMT_PID = 0xBBCC; }, 14, "\xCC\xBB"},
        {"Volume", [](TChannelRec& r) { r.TunerData.Volume = 0xA5; }, 16, "\xA5"},
        {"Reserved1", [](TChannelRec& r) { r.TunerData.Reserved1 = 0xA6; }, 17, "\xA6"},
        {"SatModulation", [](TChannelRec& r) { r.TunerData.SatModulation = 0xA7; }, 18, "\xA7"},
        {"AVFormat", [](TChannelRec& r) { r.TunerData.AVFormat = 0xA8; }, 19, "\xA8"},
        {"FEC", [](TChannelRec& r) { r.TunerData.FEC = 0xA9; }, 20, "\xA9"},
        {"AudioChannel", [](TChannelRec& r) { r.TunerData.AudioChannel = 0xAA; }, 21, "\xAA"},
        {"Reserved3", [](TChannelRec& r) { r.TunerData.Reserved3 = 0xDDEE; }, 22, "\xEE\xDD"},
        {"Polarity", [](TChannelRec& r) { r.TunerData.Polarity = 0xAB; }, 24, "\xAB"},
        {"Reserved4", [](TChannelRec& r) { r.TunerData.Reserved4 = 0xAC; }, 25, "\xAC"},
        {"OrbitalPos", [](TChannelRec& r) { r.TunerData.OrbitalPos = 0x0102; }, 26, "\x02\x01"},
        {"Tone", [](TChannelRec& r) { r.TunerData.Tone = 0xAD; }, 28, "\xAD"},
        {"EPGFlags", [](TChannelRec& r) { r.TunerData.EPGFlags = 0xAE; }, 29, "\xAE"},
        {"DiSEqCExt", [](TChannelRec& r) { r.TunerData.DiSEqCExt = 0x0304; }, 30, "\x04\x03"},
        {"DiSEqC", [](TChannelRec& r) { r.TunerData.DiSEqC = 0xAF; }, 32, "\xAF"},
        {"Language", [](TChannelRec& r) { std::memcpy(r.TunerData.Language, "deu", 3); }, 33,
         "deu"},
        {"Audio_PID", [](TChannelRec& r) { r.TunerData.Audio_PID = 0x0506; }, 36, "\x06\x05"},
        {"Substream", [](TChannelRec& r) { r.TunerData.Substream = 0x0708; }, 38, "\x08\x07"},
        {"Video_PID", [](TChannelRec& r) { r.TunerData.Video_PID = 0x090A; }, 40, "\x0A\x09"},
        {"TransportStream_ID", [](TChannelRec& r) { r.TunerData.TransportStream_ID = 0x0B0C; }, 42,
         "\x0C\x0B"},
        {"Teletext_PID", [](TChannelRec& r) { r.TunerData.Teletext_PID = 0x0D0E; }, 44, "\x0E\x0D"},
        {"OriginalNetwork_ID", [](TChannelRec& r) { r.TunerData.OriginalNetwork_ID = 0x0F10; }, 46,
         "\x10\x0F"},
        {"Service_ID", [](TChannelRec& r) { r.TunerData.Service_ID = 0x1112; }, 48, "\x12\x11"},
        {"PCR_PID", [](TChannelRec& r) { r.TunerData.PCR_PID = 0x1314; }, 50, "\x14\x13"},
        {"Root", [](TChannelRec& r) { r.Root.Len = 0xB1; }, 52, "\xB1"},
        {"ChannelName", [](TChannelRec& r) { r.ChannelName.Len = 0xB2; }, 78, "\xB2"},
        {"Category", [](TChannelRec& r) { r.Category.Len = 0xB3; }, 104, "\xB3"},
        {"Category end", [](TChannelRec& r) { r.Category.Chars[24] = 0xB4; }, 129, "\xB4"},
        {"Encrypted", [](TChannelRec& r) { r.Encrypted = 0xB5; }, 130, "\xB5"},
        {"Reserved10", [](TChannelRec& r) { r.Reserved10 = 0xB6; }, 131, "\xB6"},
    };
    // A fresh channel is used for each field, so a marker written for one field cannot leak into
    // the check of the next.
    for (const TField& field : fields) {
        TChannel channel;
        field.Set(channel.Rec);
        const QByteArray bytes = channel.ToBytes();
        QCOMPARE(bytes.size(), 132);
        QVERIFY2(bytes.mid(field.Offset, field.Expected.size()) == field.Expected, field.Name);
        // Nothing else moved.
        QByteArray rest = bytes;
        // Blanking the expected bytes back to zero turns "nothing else moved" into a plain
        // comparison with an all-zero record.
        rest.replace(field.Offset, field.Expected.size(), QByteArray(field.Expected.size(), 0));
        QVERIFY2(rest == QByteArray(132, 0), field.Name);
    }
}

// Rows cover root and category lengths at the edges of their 25-byte fields, with name lengths
// around the computed limit and around 73.
void TestChannel::setNamePacksLikeTheFile_data() {
    QTest::addColumn<int>("r");
    QTest::addColumn<int>("c");
    QTest::addColumn<int>("n");
    QTest::addColumn<bool>("accepted");
    for (int r : {0, 3, 23, 24, 25}) {
        for (int c : {0, 5, 24, 25}) {
            // A root or category of 24 bytes leaves the name the same room as one of 25, so it is
            // counted as 25; for example, r 24 with c 0 gives a limit of 73 - 25 - 0 = 48.
            const int rr = r == 24 ? 25 : r;
            const int cc = c == 24 ? 25 : c;
            // Room for the name is 73 bytes less the root and category; for example, r 3 and c 5
            // give 65, so n 65 is accepted and n 66 refused.
            const int limit = 73 - rr - cc;
            for (int n : {0, 1, 25, 26, limit, limit + 1, 73, 74}) {
                if (n < 0)
                    continue;
                QTest::addRow("r%d c%d n%d", r, c, n) << r << c << n << (n <= limit);
            }
        }
    }
}

// Expected field bytes come from the builder packing the same name with NameBytes, so the builder
// stands for the on-disk layout the channel must match.
void TestChannel::setNamePacksLikeTheFile() {
    QFETCH(int, r);
    QFETCH(int, c);
    QFETCH(int, n);
    QFETCH(bool, accepted);
    const QByteArray root = Bytes(r, 'A');
    const QByteArray category = Bytes(c, 'a');
    const QByteArray name = Bytes(n, 'k');

    auto channel = TChannelRecBuilder().RootBytes(root).CategoryBytes(category).Channel();
    const TChannelRec before = channel->Rec;
    const QString error = ErrorOf([&] { channel->SetName(Text(name)); });
    if (!accepted) {
        QCOMPARE(error, u"EChannelException: Channel name: "_s + Text(name) + u" is too long"_s);
        // A refused name must leave every byte of the record untouched, including tails written
        // before the call.
        QVERIFY(std::memcmp(&before, &channel->Rec, sizeof before) == 0);
        return;
    }
    QCOMPARE(error, QString());
    const TChannelRec expected =
        TChannelRecBuilder().RootBytes(root).CategoryBytes(category).NameBytes(name);
    QCOMPARE(FieldBytes(channel->Rec.Root), FieldBytes(expected.Root));
    QCOMPARE(FieldBytes(channel->Rec.ChannelName), FieldBytes(expected.ChannelName));
    QCOMPARE(FieldBytes(channel->Rec.Category), FieldBytes(expected.Category));
    QCOMPARE(channel->Name(), Text(name));
    QCOMPARE(channel->Root(), Text(root));
    QCOMPARE(channel->Category(), Text(category));
    // Free room reported by the channel must agree with the standalone FreeNameBytes computed from
    // the three decoded strings.
    QCOMPARE(channel->FreeBytes(), FreeNameBytes(Text(root), Text(category), Text(name)));
    QVERIFY(channel->FreeBytes() >= 0);
}

// With a 3-byte root, a 30-byte name fills the 25-byte name field and puts the remaining 5 bytes
// into the root's tail.
void TestChannel::thirtyByteNameFillsRootTail() {
    auto channel = TChannelRecBuilder().RootBytes("Sat").CategoryBytes("News").Channel();
    const QByteArray name = Bytes(30, 'a');
    channel->SetName(Text(name));
    const TChannelRec& rec = channel->Rec;
    QCOMPARE(int(rec.ChannelName.Len), 25);
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(rec.ChannelName.Chars), 25), name.left(25));
    QCOMPARE(int(rec.Root.Len), 3);
    // The tail begins with a count byte straight after the root text, at Chars[3], followed by the
    // 5 overflow bytes at Chars[4..8].
    QCOMPARE(int(rec.Root.Chars[3]), 5); // string position 4
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(rec.Root.Chars + 4), 5), name.mid(25));
    // The category is compared with a freshly built one, which shows no tail was written there
    // while the root had room.
    QCOMPARE(FieldBytes(rec.Category),
             FieldBytes(TChannelRecBuilder().CategoryBytes("News").Build().Category));
}

// A name of exactly 25 bytes fits its own field, so both tail count bytes stay zero.
void TestChannel::nameOfTwentyFiveBytesHasNoTails() {
    auto channel = TChannelRecBuilder().RootBytes("S").CategoryBytes("C").Channel();
    channel->SetName(Text(Bytes(25)));
    QCOMPARE(int(channel->Rec.Root.Chars[1]), 0);
    QCOMPARE(int(channel->Rec.Category.Chars[1]), 0);
    QCOMPARE(channel->NameBytes(), Bytes(25));
}

// A 24-byte root has one spare slot, which holds a zero count, so all overflow goes to the
// category tail after "cat".
void TestChannel::rootOfTwentyFourBytesSendsOverflowToCategory() {
    auto channel = TChannelRecBuilder().RootBytes(Bytes(24, 'A')).CategoryBytes("cat").Channel();
    const QByteArray name = Bytes(30, 'k');
    channel->SetName(Text(name));
    QCOMPARE(int(channel->Rec.Root.Chars[24]), 0);
    QCOMPARE(int(channel->Rec.Category.Chars[3]), 5);
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(channel->Rec.Category.Chars + 4), 5),
             name.mid(25));
    QCOMPARE(channel->Name(), Text(name));
    // Same room as a root of 25 bytes: 73 - 25 - 3 = 45 bytes.
    QCOMPARE(ErrorOf([&] { channel->SetName(Text(Bytes(45))); }), QString());
    QVERIFY(!ErrorOf([&] { channel->SetName(Text(Bytes(46))); }).isEmpty());
}

// Each row sets one of root, category or name to a value that cannot fit next to the other two and
// names the exact message expected.
void TestChannel::refusedNamesLeaveRecordUnchanged_data() {
    QTest::addColumn<QByteArray>("root");
    QTest::addColumn<QByteArray>("category");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QString>("message");

    QTest::newRow("root of 26 bytes")
        << QByteArray("Sat") << QByteArray() << QByteArray("n") << u"root"_s << Bytes(26)
        << u"Root name: "_s + Text(Bytes(26)) + u" is too long"_s;
    QTest::newRow("category of 26 bytes")
        << QByteArray() << QByteArray("c") << QByteArray("n") << u"category"_s << Bytes(26)
        << u"Category name: "_s + Text(Bytes(26)) + u" is too long"_s;
    // A root that fits alone but squeezes an existing 40-byte name gets a message naming the name
    // and then the offending value.
    QTest::newRow("root leaves no room for the name")
        << QByteArray() << Bytes(25) << Bytes(40, 'k') << u"root"_s << QByteArray(10, 'R')
        << u"Channel name: "_s + Text(Bytes(40, 'k')) + u" is too long for RRRRRRRRRR"_s;
    QTest::newRow("category leaves no room for the name")
        << Bytes(25) << QByteArray() << Bytes(40, 'k') << u"category"_s << QByteArray(10, 'C')
        << u"Channel name: "_s + Text(Bytes(40, 'k')) + u" is too long for CCCCCCCCCC"_s;
    // Beside a full root and a full category, even 24 bytes are refused.
    QTest::newRow("name of 24 beside 25 and 25")
        << Bytes(25) << Bytes(25) << Bytes(3) << u"name"_s << Bytes(24, 'x')
        << u"Channel name: "_s + Text(Bytes(24, 'x')) + u" is too long"_s;
}

void TestChannel::refusedNamesLeaveRecordUnchanged() {
    QFETCH(QByteArray, root);
    QFETCH(QByteArray, category);
    QFETCH(QByteArray, name);
    QFETCH(QString, field);
    QFETCH(QByteArray, value);
    QFETCH(QString, message);
    auto channel =
        TChannelRecBuilder().RootBytes(root).CategoryBytes(category).NameBytes(name).Channel();
    // Whole-record bytes are compared so that a refusal touching any field, tail included, is
    // caught.
    const QByteArray before = channel->ToBytes();
    const QString error = ErrorOf([&] {
        if (field == u"root"_s)
            channel->SetRoot(Text(value));
        else if (field == u"category"_s)
            channel->SetCategory(Text(value));
        else
            channel->SetName(Text(value));
    });
    QCOMPARE(error, u"EChannelException: "_s + message);
    QCOMPARE(channel->ToBytes(), before);
}

// Changing the root must move the name's overflow between the two tails while the decoded name
// stays the same.
void TestChannel::changingRootRepacksOverflow() {
    // 40 name bytes beside a root of 20 and a category of 3: 4 in the root's tail, 11 in the
    // category's.
    const QByteArray name = Bytes(40, 'k');
    auto channel = TChannelRecBuilder().RootBytes(Bytes(20, 'A')).CategoryBytes("cat").Channel();
    channel->SetName(Text(name));
    QCOMPARE(int(channel->Rec.Root.Chars[20]), 4);
    QCOMPARE(int(channel->Rec.Category.Chars[3]), 11);

    channel->SetRoot(u"S"_s);
    // With root "S", the tail after it has room for all 15 overflow bytes, so the category's tail
    // count drops to 0.
    QCOMPARE(int(channel->Rec.Root.Chars[1]), 15);
    QCOMPARE(int(channel->Rec.Category.Chars[3]), 0);
    QCOMPARE(channel->Name(), Text(name));

    channel->SetRoot(Text(Bytes(25, 'Z')));
    // A full 25-byte root has no tail, so all 15 overflow bytes move to the category tail after
    // "cat".
    QCOMPARE(int(channel->Rec.Category.Chars[3]), 15);
    QCOMPARE(channel->Name(), Text(name));
    QCOMPARE(channel->Root(), Text(Bytes(25, 'Z')));
    QCOMPARE(channel->Category(), u"cat"_s);
}

// Under a double-byte page, limits are counted in encoded bytes, not characters.
void TestChannel::doubleBytePageCountsBytes() {
    SetNameCodePageProvider([] { return 932; });
    const QString kanji = u"\u65E5"_s; // two bytes in code page 932
    QCOMPARE(NameByteLength(kanji), 2);

    TChannel channel;
    // 13 double-byte characters are already 26 bytes.
    QCOMPARE(ErrorOf([&] { channel.SetRoot(kanji.repeated(13)); }),
             u"EChannelException: Root name: "_s + kanji.repeated(13) + u" is too long"_s);
    channel.SetRoot(kanji.repeated(12));
    QCOMPARE(channel.Root(), kanji.repeated(12));

    // A name of 73 bytes beside an empty root and category is split across all three
    // fields, a character's two bytes falling into different pieces, and read back whole.
    TChannel empty;
    // 1 + 36 × 2 = 73 bytes, the most that an empty root and category allow: 25 in the name field
    // and 24 in each tail.
    const QString longName = u"a"_s + kanji.repeated(36);
    QCOMPARE(NameByteLength(longName), 73);
    empty.SetName(longName);
    QCOMPARE(int(empty.Rec.ChannelName.Len), 25);
    QCOMPARE(int(empty.Rec.Root.Chars[0]), 24);
    QCOMPARE(int(empty.Rec.Category.Chars[0]), 24);
    QCOMPARE(empty.Name(), longName);
    // 37 characters make 74 bytes, one too many, and the refusal leaves the earlier name readable.
    QVERIFY(!ErrorOf([&] { empty.SetName(kanji.repeated(37)); }).isEmpty());
    QCOMPARE(empty.Name(), longName);
}

// A character the page cannot encode becomes one '?' byte and counts as one byte of room.
void TestChannel::unmappableCharactersCountAsOneByte() {
    // Cyrillic does not exist in 1252, the euro sign does not exist in 932.
    QCOMPARE(EncodeName(u"A\u0416\u0417B"_s), QByteArray("A??B"));
    // A single character outside the Basic Multilingual Plane also counts as one byte.
    QCOMPARE(NameByteLength(u"\U0001F600"_s), 1);
    SetNameCodePageProvider([] { return 932; });
    QCOMPARE(EncodeName(u"\u20AC\u65E5"_s), QByteArray("?\x93\xFA"));
    SetNameCodePageProvider([] { return 1251; });
    QCOMPARE(EncodeName(u"\u0416"_s), QByteArray("\xC6"));
    TChannel channel;
    channel.SetName(u"\u0416\u20AC"_s);
    // Name bytes are stored as encoded under the page active at SetName time.
    QCOMPARE(channel.NameBytes(), QByteArray("\xC6\x88"));
    // The same bytes are only read differently when the code page changes.
    SetNameCodePageProvider([] { return 1252; });
    // Decoding uses the page active at read time, so switching pages changes the text without
    // touching the bytes.
    QCOMPARE(channel.Name(), u"\u00C6\u02C6"_s);
}

// Offsets are absolute record positions: 52 is the root, 78 the name and 104 the category, each
// starting with its length byte.
void TestChannel::damagedLengthAndCountBytesStayInsideTheirFields() {
    // Length bytes of 255 read as 25; a count byte larger than its field's room reads as
    // the room; nothing spills over into the neighbouring field.
    TChannelRecBuilder builder;
    builder.RootBytes("Sat").CategoryBytes(Bytes(20, 'c')).NameBytes(Bytes(25, 'k'));
    // Root.Chars[3] is the root tail count, set right after "Sat".
    builder.Byte(52 + 1 + 3, 255);   // root tail count
    builder.Byte(104 + 1 + 20, 255); // category tail count
    builder.Byte(78, 255);           // ChannelName length
    // The 21 slots after that count fill the rest of the root field, so the clamped tail reads
    // exactly these bytes.
    for (int i = 0; i < 21; ++i)
        builder.Byte(52 + 1 + 4 + i, quint8('R'));
    // Category.Chars[21..24]: the 4 slots after the category's tail count.
    for (int i = 0; i < 4; ++i)
        builder.Byte(104 + 1 + 21 + i, quint8('C'));
    auto channel = builder.Channel();
    // Reading back gives 25 + 21 + 4 bytes: every oversized length or count was cut to the room
    // its field holds.
    QCOMPARE(channel->NameBytes(), Bytes(25, 'k') + QByteArray(21, 'R') + QByteArray(4, 'C'));

    // With the root and category lengths at 25 or more, both fields count as full and leave no
    // room for a tail, so the name reads as empty.
    TChannel lengths;
    lengths.Rec.Root.Len = 200;
    lengths.Rec.Category.Len = 26;
    std::memset(lengths.Rec.Root.Chars, 'x', 25);
    QCOMPARE(lengths.RootBytes(), QByteArray(25, 'x'));
    QCOMPARE(lengths.CategoryBytes().size(), 25);
    QCOMPARE(lengths.NameBytes(), QByteArray());
    // Reading changes nothing.
    const TChannelRec before = channel->Rec;
    (void)channel->Name();
    (void)channel->FullName();
    QVERIFY(std::memcmp(&before, &channel->Rec, sizeof before) == 0);
}

// Page numbers -1 and 4711 go unresolved; only letters and spaces are used, so the checks rest on
// byte counts, not on which page is chosen.
void TestChannel::unknownCodePageFallsBackToSystemPage() {
    SetNameCodePageProvider([] { return -1; });
    QVERIFY(IsNameTooLong(Text(Bytes(26))));
    auto channel = TChannelRecBuilder().NameBytes("Das Erste").Channel();
    QCOMPARE(channel->Name(), u"Das Erste"_s);
    SetNameCodePageProvider([] { return 4711; });
    channel->SetName(u"ZDF"_s);
    QCOMPARE(channel->NameBytes(), QByteArray("ZDF"));
}

// A zeroed record means main channel, radio, free to air, no RDS and auto update on, because auto
// update is stored as a "no" bit.
void TestChannel::flagZeroIsMainRadioFreeAutoUpdate() {
    TChannel channel;
    QVERIFY(channel.IsMainChannel());
    QVERIFY(!channel.IsSubChannel());
    QVERIFY(!channel.IsVideo());
    QVERIFY(!channel.IsEncrypted());
    QVERIFY(!channel.HasRDS());
    QVERIFY(channel.IsAutoUpdate());
    QVERIFY(!channel.IsBookMarked);
    QVERIFY(!channel.IsChecked);
    QCOMPARE(channel.State, csNormal);
}

// SetIsMainChannel and SetIsAutoUpdate work inverted: true clears their bit, as SetMeansBit false
// records.
void TestChannel::flagSettersTouchOnlyTheirBit() {
    struct TCase {
        std::function<void(TChannel&, bool)> Set;
        quint8 Mask;
        bool SetMeansBit;
    };
    const QList<TCase> cases = {
        {[](TChannel& c, bool v) { c.SetIsSubChannel(v); }, flSubChannel, true},
        {[](TChannel& c, bool v) { c.SetIsMainChannel(v); }, flSubChannel, false},
        {[](TChannel& c, bool v) { c.SetIsAutoUpdate(v); }, flNoAutoUpdate, false},
        {[](TChannel& c, bool v) { c.SetHasRDS(v); }, flRDS, true},
    };
    // Starting from 0x00, 0xFF and a mixed pattern shows the setter changes its own bit only,
    // whatever the other bits hold.
    for (quint8 start : {quint8(0x00), quint8(0xFF), quint8(0x79)}) {
        for (const TCase& tc : cases) {
            TChannel channel;
            channel.Rec.TunerData.Flags = start;
            tc.Set(channel, true);
            // Expected flags come from the start value, so a setter that touched any other bit
            // would fail the compare.
            const quint8 on = tc.SetMeansBit ? quint8(start | tc.Mask) : quint8(start & ~tc.Mask);
            QCOMPARE(channel.Rec.TunerData.Flags, on);
            tc.Set(channel, false);
            const quint8 off = tc.SetMeansBit ? quint8(start & ~tc.Mask) : quint8(start | tc.Mask);
            QCOMPARE(channel.Rec.TunerData.Flags, off);
        }
    }
}

// Expected ids are sid + (tid << 16) + (nid << 32) + (tuner value << 48).
void TestChannel::epgChannelId_data() {
    QTest::addColumn<quint8>("tuner");
    QTest::addColumn<quint16>("sid");
    QTest::addColumn<quint16>("tid");
    QTest::addColumn<quint16>("nid");
    QTest::addColumn<qint64>("expected");
    // Cable puts 1 in the top part, satellite 2, as the all-ones row shows with 0x0002 above 48
    // ones.
    QTest::newRow("cable") << quint8(ttCable) << quint16(1) << quint16(2) << quint16(3)
                           << qint64(1 + (2LL << 16) + (3LL << 32) + (1LL << 48));
    QTest::newRow("satellite, all ones")
        << quint8(ttSatellite) << quint16(0xFFFF) << quint16(0xFFFF) << quint16(0xFFFF)
        << qint64(0x0002FFFFFFFFFFFFLL);
    // Tuner type 255 leaves nothing above bit 47, which the row name calls a wrap to 0.
    QTest::newRow("tuner 255 wraps to 0")
        << quint8(255) << quint16(28006) << quint16(1101) << quint16(1)
        << qint64(28006 + (1101LL << 16) + (1LL << 32));
}

void TestChannel::epgChannelId() {
    QFETCH(quint8, tuner);
    QFETCH(quint16, sid);
    QFETCH(quint16, tid);
    QFETCH(quint16, nid);
    QFETCH(qint64, expected);
    auto channel = TChannelRecBuilder().TunerType(tuner).Ids(sid, tid, nid).Channel();
    QCOMPARE(channel->EPGChannelID(), expected);
}

void TestChannel::isDuplicate_data() {
    QTest::addColumn<TChannelRec>("a");
    QTest::addColumn<TChannelRec>("b");
    QTest::addColumn<bool>("duplicate");
    // Both channels share ids 1, 2, 3, so each row changes one property and shows whether it
    // counts.
    const auto sat = [] { return TChannelRecBuilder().TunerType(ttSatellite).Ids(1, 2, 3); };
    // IPTV keeps its address in Frequency and its port in Symbolrate, as the "other port" and
    // "other address" rows show.
    const auto ip = [] { return TChannelRecBuilder().IPTV(239, 1, 1, 1, 1234).Ids(1, 2, 3); };
    // For satellite the frequency does not count: same tuner type and ids are enough for a
    // duplicate.
    QTest::newRow("satellite, other frequency")
        << sat().Frequency(11494).Build() << sat().Frequency(12188).Build() << true;
    QTest::newRow("satellite, other SID") << sat().Build() << sat().SID(9).Build() << false;
    QTest::newRow("other tuner type") << sat().Build() << sat().TunerType(ttCable).Build() << false;
    QTest::newRow("IPTV, same address and port") << ip().Build() << ip().Build() << true;
    QTest::newRow("IPTV, other port") << ip().Build() << ip().Symbolrate(1235).Build() << false;
    QTest::newRow("IPTV, other address") << ip().Build() << ip().Frequency(7).Build() << false;
}

void TestChannel::isDuplicate() {
    QFETCH(TChannelRec, a);
    QFETCH(TChannelRec, b);
    QFETCH(bool, duplicate);
    // Checked both ways, so the relation must hold in either order.
    QCOMPARE(TChannel(a).IsDuplicate(TChannel(b)), duplicate);
    QCOMPARE(TChannel(b).IsDuplicate(TChannel(a)), duplicate);
}

void TestChannel::textProperties() {
    // 3232235777 is 0xC0A80101, so the expected dotted text takes the address most significant
    // byte first.
    auto ip = TChannelRecBuilder().TunerType(ttIPTV).Frequency(3232235777u).Ids(3, 2, 1).Channel();
    QCOMPARE(ip->IPText(), u"192.168.1.1"_s);
    // The bracket lists nid, tid and sid, then a fourth number derived from the tuner type.
    QCOMPARE(ip->NidTidSidTuner(), u"[1-2-3-4]"_s);
    auto sat = TChannelRecBuilder().TunerType(ttSatellite).Frequency(3232235777u).Channel();
    // Only IPTV channels get an address text, whatever the frequency holds.
    QCOMPARE(sat->IPText(), QString());

    QCOMPARE(TChannelRecBuilder().Language("deu").Channel()->Language(), u"deu"_s);
    // Language stops at the first zero byte; a leading zero yields empty text.
    QCOMPARE(TChannelRecBuilder().Language(QByteArray("en\0x", 4)).Channel()->Language(), u"en"_s);
    QCOMPARE(TChannelRecBuilder().Language(QByteArray("\0de", 3)).Channel()->Language(), QString());

    // The second-generation flag is honoured for terrestrial but not for ATSC.
    QVERIFY(
        TChannelRecBuilder().TunerType(ttTerrestrial).SecondGeneration().Channel()->Modulation2());
    QVERIFY(!TChannelRecBuilder().TunerType(ttATSC).SecondGeneration().Channel()->Modulation2());
    QVERIFY(!TChannelRecBuilder().TunerType(ttSatellite).Channel()->Modulation2());
}

void TestChannel::separatorsComeFromTheirProviders() {
    auto channel =
        TChannelRecBuilder().RootBytes("Astra").CategoryBytes("News").NameBytes("n-tv").Channel();
    // Default separators apply even without a category, which leaves the trailing separator in
    // SmallName.
    QCOMPARE(channel->SmallName(), u"n-tv   \u2022   News"_s);
    QCOMPARE(channel->FullName(), u"n-tv   \u2022   News   >>>>>>Astra"_s);
    auto noCategory = TChannelRecBuilder().NameBytes("n-tv").Channel();
    QCOMPARE(noCategory->SmallName(), u"n-tv   \u2022   "_s);

    QString separator;
    // The provider captures separator by reference, so changing it later shows the channel asks on
    // each call rather than caching.
    SetChannelSeparatorProvider([&] { return separator; });
    SetRootSeparatorProvider([] { return u" / "_s; });
    // An empty separator joins name and category with nothing between them.
    QCOMPARE(channel->SmallName(), u"n-tvNews"_s);
    separator = u"|"_s;
    QCOMPARE(channel->FullName(), u"n-tv|News / Astra"_s);
}

void TestChannel::streamReadAndWrite() {
    // Byte 131 is the last record byte, set so a short or shifted copy would be caught.
    const TChannelRec rec = TChannelRecBuilder().NameBytes("One").Ids(1, 2, 3).Byte(131, 0x5A);
    // 100 trailing bytes are fewer than one record, so they can feed only a failed second read.
    QByteArray data =
        QByteArray(reinterpret_cast<const char*>(&rec), sizeof rec) + QByteArray(100, 'z');
    QBuffer buffer(&data);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    // CreateFromStream must take exactly one record from the stream.
    auto channel = TChannel::CreateFromStream(buffer);
    QVERIFY(std::memcmp(&channel->Rec, &rec, sizeof rec) == 0);
    // 100 bytes left: a short read fails and leaves the record as it was.
    QCOMPARE(ErrorOf([&] { channel->ReadFromStream(buffer); }), u"EReadError: Stream read error"_s);
    QVERIFY(std::memcmp(&channel->Rec, &rec, sizeof rec) == 0);

    QByteArray out;
    QBuffer sink(&out);
    QVERIFY(sink.open(QIODevice::WriteOnly));
    channel->WriteToStream(sink);
    // Writing gives exactly one record's 132 bytes, with no trailing data.
    QCOMPARE(out, data.left(132));
}

// Runs the suite without a GUI application; the moc include is needed because the Q_OBJECT class
// sits in this .cpp file.
QTEST_GUILESS_MAIN(TestChannel)
#include "tst_channels.moc"
