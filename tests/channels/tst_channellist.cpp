/*
 * Tests for the channel list, TChannels: reading a list from a file or from bytes, writing it back
 * byte for byte, the exact error text for each kind of broken file, long files read in pieces, the
 * memory blocks that read channels live in, moving, appending and adding deleted channels, channel
 * numbering, sub-channel counts, audio-track moves, network IDs and ownership. Records come from
 * the fixture's builders (Main, Sub, TChannelRecBuilder), and whole images from MakeChannelFile
 * and MakeChannelHeader. init fixes the name code page before each test, and cleanup takes it away
 * again and disarms the write-failure seam that some tests arm.
 */
#include "channels/UChannelMemory.h"
#include "channels/UChannelUtils.h"
#include "channels/UChannels.h"
#include "common/ChannelFixture.h"
#include "common/TestSupport.h"
#include "platform/UAtomicFile.h"
#include "platform/UOrvaneError.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

// A record in which every byte that the program does not interpret is set, plus a name
// whose pieces use all three fields.
TChannelRec EverythingSet() {
    // The builder converts to TChannelRec on return, so this record can go straight into a list
    // passed to MakeChannelFile. Setting bytes the program never reads lets
    // loadThenSaveGivesIdenticalBytes show that such bytes come back unchanged.
    TChannelRecBuilder b;
    b.RootBytes("Sat").CategoryBytes("Cat").NameBytes(QByteArray(60, 'n'));
    b.Flags(0x7F).SatModulation(0xFF).Language("eng").EPGFlags(0xF8);
    b.Byte(2, 0x11);  // SatModulationSystem
    b.Byte(17, 0x22); // Reserved1
    b.Byte(22, 0x33); // Reserved3
    b.Byte(23, 0x44);
    b.Byte(25, 0x55);  // Reserved4
    b.Byte(30, 0x66);  // DiSEqCExt
    b.Byte(130, 0x77); // Encrypted
    b.Byte(131, 0x88); // Reserved10
    return b;
}

// Names in list order. The comparisons below use it to check order after moves, removals and
// appends.
QStringList Names(const TChannels& list) {
    QStringList names;
    for (int i = 0; i < list.Count(); ++i)
        names << list.Channel(i)->Name();
    return names;
}

} // namespace

// Each slot builds its lists from images in memory or from files in FDir, and compares with whole
// images or exact error strings. Failures are caught as text through ErrorOf, so the message is
// checked word for word.
class TestChannelList : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs before every test: every name is read under code page 1252 whatever the system's own
    // is, and the folder must exist.
    void init();
    // Runs after every test: the provider is taken out and the write seam disarmed with -1, so a
    // test that stopped before its failing write leaves nothing armed for the next.
    void cleanup();

    void loadThenSaveGivesIdenticalBytes();
    void damagedNameBytesSurviveLoadAndSave();
    void saveByIndicesWritesThoseInThatOrder();
    void malformedFiles_data();
    void malformedFiles();
    void longFilesReadAsTheirWholeImage_data();
    void longFilesReadAsTheirWholeImage();
    void channelsOfAReadListOutliveTheReadAndGiveBackTheirMemory();
    void missingFileRaisesOpenError();
    void wrongIdKeepsRefusedHeaderOnLoad();
    void appendKeepsTheListsHeader();
    void takeContentsMovesHeaderAndChannels();
    void deletedFileAddsInDeletedState();
    void failedSaveKeepsOldFile();

    void numbering();
    void subChannelCount();
    void makeMainAudioTrack();
    void swapAudioTracks();
    void setNid();
    void ownership();

private:
    // One folder serves the whole test object, not one per test, so files such as bad.dat are
    // written over from row to row.
    QTemporaryDir FDir;
    QString Path(const QString& name) const { return FDir.filePath(name); }
};

void TestChannelList::init() {
    SetNameCodePageProvider([] { return 1252; });
    QVERIFY(FDir.isValid());
}

void TestChannelList::cleanup() {
    SetNameCodePageProvider({});
    SetNextWriteFailureAfter(-1);
}

// Version is built from the header's two numbers as "major.minor": 1 and 33 give "1.33".
void TestChannelList::loadThenSaveGivesIdenticalBytes() {
    const QByteArray header = MakeChannelHeader("B2C2", 1, 33);
    const QByteArray image = MakeChannelFile(
        {Main("Das Erste"), EverythingSet(), Sub("Das Erste AC3"), Main("ZDF").SID(2)}, header);
    QVERIFY(WriteWholeFile(Path(u"in.dat"_s), image));
    TChannels list;
    list.LoadFromFile(Path(u"in.dat"_s));
    QCOMPARE(list.Count(), 4);
    QCOMPARE(list.ID(), u"B2C2"_s);
    QCOMPARE(list.Version(), u"1.33"_s);
    QCOMPARE(list.Channel(1)->Name(), QString(60, u'n'));
    list.SaveToFile(Path(u"out.dat"_s));
    QCOMPARE(ReadWholeFile(Path(u"out.dat"_s)), image);
    // Saving over the file that was read works as well.
    list.SaveToFile(Path(u"in.dat"_s));
    QCOMPARE(ReadWholeFile(Path(u"in.dat"_s)), image);
}

// Length bytes of 255 and 200 are clamped on reading: both Root and NameBytes come out 25 bytes
// long. ToBytes still gives back the original image, so the clamping changes only what is read,
// never what is written.
void TestChannelList::damagedNameBytesSurviveLoadAndSave() {
    TChannelRecBuilder b;
    b.RootBytes("R").NameBytes("name");
    b.Byte(52, 255).Byte(78, 200).Byte(104, 26).Byte(54, 255).Byte(129, 0x42);
    const QByteArray image = MakeChannelFile({b});
    TChannels list;
    list.LoadFromBytes(image, u"damaged.dat"_s);
    QCOMPARE(list.Channel(0)->Root().size(), 25);
    QCOMPARE(list.Channel(0)->NameBytes().size(), 25);
    QCOMPARE(list.ToBytes(), image);
}

// The indices choose which channels are saved and in what order: {2, 0} writes C, then A. A list
// of indices with one out of range (3 in a list of three) raises EChannelException before anything
// is written, so bad.dat never appears.
void TestChannelList::saveByIndicesWritesThoseInThatOrder() {
    TChannels list;
    list.LoadFromBytes(MakeChannelFile({Main("A"), Main("B"), Main("C")}), u"x"_s);
    list.SaveToFile(Path(u"part.dat"_s), {2, 0});
    QCOMPARE(ReadWholeFile(Path(u"part.dat"_s)), MakeChannelFile({Main("C"), Main("A")}));
    QVERIFY(ErrorOf([&] {
                list.SaveToFile(Path(u"bad.dat"_s), {0, 3});
            }).startsWith(u"EChannelException"_s));
    QVERIFY(!QFile::exists(Path(u"bad.dat"_s)));
}

// Each row gives the image, the expected error for load, for append and for adding as deleted
// (empty: none), and how many complete records the load and append keep.
void TestChannelList::malformedFiles_data() {
    QTest::addColumn<QByteArray>("image");
    QTest::addColumn<QString>("load");
    QTest::addColumn<QString>("append");
    QTest::addColumn<QString>("deleted");
    QTest::addColumn<int>("added");

    // What is wrong comes first, naming the file (%FILE% in the table), then the reader's text.
    const QString empty = u"EReadError: \"%FILE%\" is empty.\r\nStream read error"_s;
    const QString inHeader = u"EReadError: \"%FILE%\" is cut short: it ends inside the file "
                             u"header.\r\nStream read error"_s;
    const QString inRecord = u"EReadError: \"%FILE%\" is cut short: its last channel record is "
                             u"incomplete.\r\nStream read error"_s;
    const QString noChannels =
        u"EChannelException: \"%FILE%\" holds no channels.\r\nNo Channels in file"_s;
    const auto wrongID = [](const QString& id) -> QString {
        return u"EChannelException: \"%FILE%\" is not a DVBViewer channel list.\r\nWrong File "
               u"ID: "_s +
               id + u", correct is: B2C2"_s;
    };
    // Only the first 7 bytes of this header are used by the rows; the short-header row cuts it to
    // 6.
    const QByteArray good = MakeChannelHeader();
    const QByteArray three = MakeChannelFile({Main("A"), Main("B"), Main("C")});

    // Rows with an error on load still give their complete records to the list, for example 3 in
    // "truncated last record", but give nothing to the value readers.
    QTest::newRow("empty file") << QByteArray() << empty << empty << empty << 0;
    QTest::newRow("short header") << good.left(6) << inHeader << inHeader << inHeader << 0;
    QTest::newRow("header only") << good << noChannels << noChannels << QString() << 0;
    QTest::newRow("ID B2C3") << MakeChannelFile({Main("A")}, MakeChannelHeader("B2C3"))
                             << wrongID(u"B2C3"_s) << wrongID(u"B2C3"_s) << QString() << 0;
    QTest::newRow("ID B2 and zeros")
        << MakeChannelFile({Main("A")}, MakeChannelHeader(QByteArray("B2\0\0", 4)))
        << wrongID(u"B2"_s) << wrongID(u"B2"_s) << QString() << 0;
    QTest::newRow("ID in lower case") << MakeChannelFile({Main("A")}, MakeChannelHeader("b2c2"))
                                      << wrongID(u"b2c2"_s) << wrongID(u"b2c2"_s) << QString() << 0;
    QTest::newRow("truncated last record")
        << three + QByteArray(50, 'x') << inRecord << inRecord << inRecord << 3;
    QTest::newRow("one incomplete record")
        << good + QByteArray(131, 'x') << inRecord << inRecord << inRecord << 0;
    // Length and count bytes of 255 are clamped on reading, never refused.
    TChannelRecBuilder damaged;
    damaged.Byte(52, 255).Byte(53, 255).Byte(78, 255).Byte(104, 255).Byte(105, 255);
    QTest::newRow("length and count bytes of 255")
        << MakeChannelFile({damaged}) << QString() << QString() << QString() << 1;
}

// For each row the same image goes through the value readers, the load, the append and the
// add-as-deleted, and each is checked against its own expected text.
void TestChannelList::malformedFiles() {
    QFETCH(QByteArray, image);
    QFETCH(QString, load);
    QFETCH(QString, append);
    QFETCH(QString, deleted);
    QFETCH(int, added);
    const QString file = Path(u"bad.dat"_s);
    QVERIFY(WriteWholeFile(file, image));
    // The table's texts use a placeholder. It becomes the native form of this row's path, because
    // the messages quote the file as the platform writes it.
    for (QString* text : {&load, &append, &deleted})
        text->replace(u"%FILE%"_s, QDir::toNativeSeparators(file));
    // The good channel already in the list must stay whatever the file does.
    const auto fresh = [] {
        auto list = std::make_unique<TChannels>();
        list->Add(TChannelRecBuilder().NameBytes("kept").Channel());
        return list;
    };

    // A list read only to be compared with raises the same, and keeps nothing of a bad image.
    std::vector<TChannel> values;
    // ValuesFromBytes and ValuesFromFile are all or nothing: on an error the vector stays empty,
    // and on success it holds the row's added count.
    QCOMPARE(ErrorOf([&] { values = TChannels::ValuesFromBytes(image, file); }), load);
    QCOMPARE(int(values.size()), load.isEmpty() ? added : 0);
    values.clear();
    QCOMPARE(ErrorOf([&] { values = TChannels::ValuesFromFile(file); }), load);
    QCOMPARE(int(values.size()), load.isEmpty() ? added : 0);

    auto list = fresh();
    // Load keeps the channel that was there first at index 0 and adds the complete records in
    // front of the error: "truncated last record" gives 1 + 3 = 4.
    QCOMPARE(ErrorOf([&] { list->LoadFromFile(file); }), load);
    QCOMPARE(list->Count(), 1 + added);
    QCOMPARE(list->Channel(0)->Name(), u"kept"_s);

    list = fresh();
    // With true, every channel the append adds is ticked. appendKeepsTheListsHeader passes false
    // and gets channels that are not ticked.
    QCOMPARE(ErrorOf([&] { list->AppendFromFile(file, true); }), append);
    QCOMPARE(list->Count(), 1 + added);
    for (int i = 1; i < list->Count(); ++i)
        QVERIFY(list->Channel(i)->IsChecked);

    list = fresh();
    QCOMPARE(ErrorOf([&] { list->AddFromFileAsDeleted(file); }), deleted);
    // A deleted-channels file is read without looking at its ID.
    const int deletedAdded = image.size() < 7 ? 0 : int((image.size() - 7) / 132);
    QCOMPARE(list->Count(), 1 + deletedAdded);
    for (int i = 1; i < list->Count(); ++i)
        QCOMPARE(list->Channel(i)->State, csDeleted);
}

// Files are read a piece at a time; around the pieces' borders every record must arrive once,
// in order, and a short last record must count as in the whole image.
void TestChannelList::longFilesReadAsTheirWholeImage_data() {
    // Counts just below, at and above a border, crossed with a tail of no, one or 131 extra bytes.
    QTest::addColumn<int>("records");
    QTest::addColumn<int>("tail");
    for (int records : {4095, 4096, 4097, 8192, 9000})
        for (int tail : {0, 1, 131})
            QTest::addRow("%d records, %d bytes more", records, tail) << records << tail;
}

// Reading from the file and reading from the image must agree on the error text, on the channels
// kept and on the bytes written back.
void TestChannelList::longFilesReadAsTheirWholeImage() {
    QFETCH(int, records);
    QFETCH(int, tail);
    QList<TChannelRec> recs;
    for (int i = 0; i < records; ++i)
        recs << TChannelRecBuilder()
                    .NameBytes("c" + QByteArray::number(i))
                    .SID(quint16(i))
                    .TunerType(ttSatellite);
    const QByteArray image = MakeChannelFile(recs) + QByteArray(tail, 'x');
    const QString file = Path(u"long.dat"_s);
    QVERIFY(WriteWholeFile(file, image));

    TChannels fromFile;
    TChannels fromImage;
    const QString fileError = ErrorOf([&] { fromFile.LoadFromFile(file); });
    const QString imageError = ErrorOf([&] { fromImage.LoadFromBytes(image, file); });
    QCOMPARE(fileError, imageError);
    // A tail of any length is an error. Even so, LoadFromFile keeps all `records` complete
    // channels, just as in malformedFiles.
    QCOMPARE(fileError.isEmpty(), tail == 0);
    QCOMPARE(fromFile.Count(), records);
    QCOMPARE(fromFile.ToBytes(), fromImage.ToBytes());
    QCOMPARE(fromFile.Channel(records - 1)->SID(), quint16(records - 1));
    // Read as values, the file gives every record once and in order, or the whole image's
    // error and nothing.
    std::vector<TChannel> values;
    QCOMPARE(ErrorOf([&] { values = TChannels::ValuesFromFile(file); }), imageError);
    QCOMPARE(int(values.size()), tail == 0 ? records : 0);
    for (size_t i = 0; i < values.size(); ++i)
        QVERIFY(std::memcmp(&values[i].Rec, &fromImage.Channel(int(i))->Rec, ChannelRecSize) == 0);
    if (tail == 0) {
        const std::vector<TChannel> fromBytes = TChannels::ValuesFromBytes(image, file);
        QCOMPARE(int(fromBytes.size()), records);
        QVERIFY(std::memcmp(&fromBytes.back().Rec, &fromImage.Channel(records - 1)->Rec,
                            ChannelRecSize) == 0);
    }
}

// BlocksInUse counts the shared blocks that read channels take. The test shows how many are taken
// while two lists of 2000 channels are held, and that every one is given back once all of those
// channels are gone.
void TestChannelList::channelsOfAReadListOutliveTheReadAndGiveBackTheirMemory() {
    // Enough channels for several blocks, from a file and from an image.
    QList<TChannelRec> recs;
    for (int i = 0; i < 2000; ++i)
        recs << TChannelRecBuilder().NameBytes("c" + QByteArray::number(i)).SID(quint16(i));
    const QByteArray image = MakeChannelFile(recs);
    const QString file = Path(u"blocks.dat"_s);
    QVERIFY(WriteWholeFile(file, image));
    const std::size_t before = ChannelMemory::BlocksInUse();

    TChannels fromFile;
    fromFile.LoadFromFile(file);
    TChannels fromImage;
    fromImage.LoadFromBytes(image, file);
    const std::size_t whileRead = ChannelMemory::BlocksInUse();
    // At least 4 more blocks between the two lists. Only a lower bound is checked, so a change in
    // the block size keeps this test passing.
    QVERIFY2(whileRead >= before + 4, qPrintable(u"%1 blocks"_s.arg(whileRead - before)));
    QCOMPARE(fromFile.ToBytes(), image);
    QCOMPARE(fromImage.ToBytes(), image);

    // A channel made elsewhere takes no block, and is deleted as the others are.
    fromFile.Add(TChannelRecBuilder().NameBytes("own").Channel());
    // Add takes a channel built with its own memory: the block count does not move.
    QCOMPARE(ChannelMemory::BlocksInUse(), whileRead);

    // Channels taken out of a list keep their block after the list is cleared, and give it
    // back when they are deleted, here on another thread.
    std::vector<std::unique_ptr<TChannel>> kept =
        fromFile.ReplaceRange(0, 1000, std::vector<std::unique_ptr<TChannel>>());
    fromFile.ClearChannels();
    QVERIFY(ChannelMemory::BlocksInUse() > before);
    QCOMPARE(kept.back()->SID(), quint16(999));
    // Freed on another thread: the block count must still return to `before` once fromImage is
    // cleared too.
    std::thread([&kept] { kept.clear(); }).join();
    fromImage.ClearChannels();
    QCOMPARE(ChannelMemory::BlocksInUse(), before);
}

// The error is EFOpenError and names the file. The list stays empty, and ValuesFromFile raises the
// very same text.
void TestChannelList::missingFileRaisesOpenError() {
    TChannels list;
    const QString error = ErrorOf([&] { list.LoadFromFile(Path(u"missing.dat"_s)); });
    QVERIFY2(error.startsWith(u"EFOpenError: "_s), qPrintable(error));
    QVERIFY2(error.contains(u"missing.dat"_s), qPrintable(error));
    QCOMPARE(list.Count(), 0);
    QCOMPARE(ErrorOf([&] { TChannels::ValuesFromFile(Path(u"missing.dat"_s)); }), error);
}

// A new list has an empty ID and version "0.0". A load refused for its ID still takes that
// header's ID and version, "XYZW" and "2.5".
void TestChannelList::wrongIdKeepsRefusedHeaderOnLoad() {
    TChannels list;
    QCOMPARE(list.ID(), QString());
    QCOMPARE(list.Version(), u"0.0"_s);
    QVERIFY(!ErrorOf([&] {
                 list.LoadFromBytes(MakeChannelFile({Main("A")}, MakeChannelHeader("XYZW", 2, 5)),
                                    u"x"_s);
             }).isEmpty());
    QCOMPARE(list.ID(), u"XYZW"_s);
    QCOMPARE(list.Version(), u"2.5"_s);
}

// TakeContentsOf moves the other list's header and its channel objects, and leaves that list
// empty. `first` is a pointer, so comparing it with Channel(0) shows the object moved rather than
// a copy.
void TestChannelList::takeContentsMovesHeaderAndChannels() {
    TChannels list;
    list.LoadFromBytes(
        MakeChannelFile({Main("Old"), Main("Older")}, MakeChannelHeader("B2C2", 1, 1)), u"x"_s);
    TChannels read;
    const QByteArray image =
        MakeChannelFile({Main("A"), Sub("A2"), Main("B")}, MakeChannelHeader("B2C2", 3, 7));
    read.LoadFromBytes(image, u"y"_s);
    const TChannel* first = read.Channel(0);

    list.TakeContentsOf(read);
    QCOMPARE(Names(list), QStringList({u"A"_s, u"A2"_s, u"B"_s}));
    QCOMPARE(list.Version(), u"3.7"_s);
    // The very channels move: nothing is parsed or copied again.
    QCOMPARE(list.Channel(0), first);
    QCOMPARE(list.ToBytes(), image);
    QCOMPARE(list.GetSubChannelCount(list.Channel(0)), 1);
    QCOMPARE(read.Count(), 0);
}

// Appending keeps this list's header, 1.1, not the 9.9 of the appended file, and ToBytes writes
// that header. An append refused for its ID adds nothing: the count stays 3.
void TestChannelList::appendKeepsTheListsHeader() {
    TChannels list;
    list.LoadFromBytes(MakeChannelFile({Main("A")}, MakeChannelHeader("B2C2", 1, 1)), u"x"_s);
    list.AppendFromBytes(MakeChannelFile({Main("B"), Sub("B2")}, MakeChannelHeader("B2C2", 9, 9)),
                         u"y"_s, false);
    QCOMPARE(list.Version(), u"1.1"_s);
    QCOMPARE(Names(list), QStringList({u"A"_s, u"B"_s, u"B2"_s}));
    QVERIFY(!list.Channel(1)->IsChecked);
    QCOMPARE(list.ToBytes().left(7), MakeChannelHeader("B2C2", 1, 1));

    QCOMPARE(ErrorOf([&] {
                 list.AppendFromBytes(MakeChannelFile({Main("C")}, MakeChannelHeader("B2C3")),
                                      u"z"_s, true);
             }),
             u"EChannelException: \"z\" is not a DVBViewer channel list.\r\nWrong File ID: B2C3, "
             u"correct is: B2C2"_s);
    QCOMPARE(list.Count(), 3);
}

// A header-only file adds nothing and raises nothing. A file with a foreign ID ("JUNK") is still
// read, its channels marked csDeleted, and the list's own ID stays B2C2.
void TestChannelList::deletedFileAddsInDeletedState() {
    TChannels list;
    list.LoadFromBytes(MakeChannelFile({Main("A")}), u"x"_s);
    list.AddFromBytesAsDeleted(MakeChannelHeader(), u"empty.Odel"_s);
    QCOMPARE(list.Count(), 1);
    list.AddFromBytesAsDeleted(MakeChannelFile({Main("Old")}, MakeChannelHeader("JUNK", 7, 7)),
                               u"x.Odel"_s);
    QCOMPARE(list.Count(), 2);
    QCOMPARE(list.Channel(1)->State, csDeleted);
    QCOMPARE(list.Channel(0)->State, csNormal);
    QCOMPARE(list.ID(), u"B2C2"_s);
}

// The folder is only one level down, and the seam fails the write after 100 bytes. The old bytes
// must survive, with no temporary file left in the folder and the native path named in the error.
void TestChannelList::failedSaveKeepsOldFile() {
    TChannels list;
    list.LoadFromBytes(MakeChannelFile({Main("A"), Main("B")}), u"x"_s);
    const QString file = Path(u"failing/keep.dat"_s);
    QVERIFY(WriteWholeFile(file, "old contents"));
    SetNextWriteFailureAfter(100);
    const QString error = ErrorOf([&] { list.SaveToFile(file); });
    QVERIFY2(error.startsWith(u"EWriteError: "_s), qPrintable(error));
    QVERIFY2(error.contains(QDir::toNativeSeparators(file)), qPrintable(error));
    QCOMPARE(ReadWholeFile(file), QByteArray("old contents"));
    QCOMPARE(QDir(Path(u"failing"_s)).entryList(QDir::Files | QDir::Hidden),
             QStringList({u"keep.dat"_s}));
}

// Positions 0..7 are m0 s0 m1 m2 m3 m4 s4a s4b, with m1 marked deleted. A sub-channel gets its
// main channel's number: s4b gives 4 and s0 gives 0. m2 gives 2 because the deleted m1 still
// counts, and number 1 maps back to that deleted channel.
void TestChannelList::numbering() {
    // Main channels 0..4, the fourth with two sub-channels; a deleted main channel counts.
    TChannels list;
    list.LoadFromBytes(MakeChannelFile({Main("m0"), Sub("s0"), Main("m1"), Main("m2"), Main("m3"),
                                        Main("m4"), Sub("s4a"), Sub("s4b")}),
                       u"x"_s);
    list.Channel(2)->State = csDeleted;
    QCOMPARE(list.GetChannelNo(list.Channel(7)), 4);
    QCOMPARE(list.GetChannelNo(list.Channel(1)), 0);
    QCOMPARE(list.GetChannelNo(list.Channel(3)), 2);
    // A null pointer, or a channel from no list, gives -1. A number or index out of range gives
    // nullptr, in an empty list too.
    QCOMPARE(list.GetChannelNo(nullptr), -1);
    TChannel stranger;
    QCOMPARE(list.GetChannelNo(&stranger), -1);
    QCOMPARE(list.GetChannelByNo(0), list.Channel(0));
    QCOMPARE(list.GetChannelByNo(1), list.Channel(2));
    QCOMPARE(list.GetChannelByNo(4), list.Channel(5));
    QCOMPARE(list.GetChannelByNo(5), nullptr);
    QCOMPARE(list.GetChannelByNo(list.Count()), nullptr);
    QCOMPARE(list.GetChannelByNo(-1), nullptr);
    QCOMPARE(TChannels().GetChannelByNo(0), nullptr);
    QCOMPARE(TChannels().GetChannelNo(list.Channel(0)), -1);
    QCOMPARE(list.Channel(-1), nullptr);
    QCOMPARE(list.Channel(list.Count()), nullptr);
}

// Only a main channel has sub-channels: a sub-channel, a null pointer and a stranger all give 0.
// GetSubChannelCountAt gives the same counts by index and 0 outside the list.
void TestChannelList::subChannelCount() {
    TChannels list;
    list.LoadFromBytes(
        MakeChannelFile({Main("a"), Sub("a1"), Sub("a2"), Main("b"), Main("c"), Sub("c1")}),
        u"x"_s);
    QCOMPARE(list.GetSubChannelCount(list.Channel(0)), 2);
    QCOMPARE(list.GetSubChannelCount(list.Channel(1)), 0);
    QCOMPARE(list.GetSubChannelCount(list.Channel(3)), 0);
    QCOMPARE(list.GetSubChannelCount(list.Channel(4)), 1);
    QCOMPARE(list.GetSubChannelCount(list.Channel(5)), 0);
    QCOMPARE(list.GetSubChannelCount(nullptr), 0);
    const QList<int> counts = {2, 0, 0, 0, 1, 0};
    for (int i = 0; i < list.Count(); ++i)
        QCOMPARE(list.GetSubChannelCountAt(i), counts[i]);
    QCOMPARE(list.GetSubChannelCountAt(-1), 0);
    QCOMPARE(list.GetSubChannelCountAt(list.Count()), 0);
    TChannel stranger;
    QCOMPARE(list.GetSubChannelCount(&stranger), 0);
}

// The sub-channel moves in front of its main channel and becomes the main one. It takes over the
// main channel's tick, bookmark and state, while the old main takes the sub's untick and csNormal
// and loses its bookmark.
void TestChannelList::makeMainAudioTrack() {
    TChannels list;
    list.LoadFromBytes(
        MakeChannelFile({Main("before"), Main("main").SID(7), Sub("sub").SID(8), Main("after")}),
        u"x"_s);
    TChannel* main = list.Channel(1);
    TChannel* sub = list.Channel(2);
    main->IsChecked = true;
    main->IsBookMarked = true;
    main->State = csRecentlyDeleted;
    sub->IsChecked = false;
    sub->State = csNormal;
    const quint8 subFlags = sub->Rec.TunerData.Flags;

    list.MakeMainAudioTrack(sub, main);
    QCOMPARE(Names(list), QStringList({u"before"_s, u"sub"_s, u"main"_s, u"after"_s}));
    QVERIFY(sub->IsMainChannel());
    QVERIFY(sub->IsChecked);
    QVERIFY(sub->IsBookMarked);
    QCOMPARE(sub->State, csRecentlyDeleted);
    QVERIFY(main->IsSubChannel());
    QVERIFY(!main->IsChecked);
    QVERIFY(!main->IsBookMarked);
    QCOMPARE(main->State, csNormal);
    // The promoted channel keeps its own SID, and its flags lose only flSubChannel. The old main,
    // now a sub-channel, gets the number of the new main, 1.
    QCOMPARE(sub->SID(), quint16(8));
    QCOMPARE(sub->Rec.TunerData.Flags, quint8(subFlags & ~flSubChannel));
    QCOMPARE(list.GetSubChannelCount(sub), 1);
    QCOMPARE(list.GetChannelNo(main), 1);
}

// Only the two channels' places change. The moved record's bytes and its tick are left exactly as
// they were.
void TestChannelList::swapAudioTracks() {
    TChannels list;
    list.LoadFromBytes(MakeChannelFile({Main("m"), Sub("s1"), Sub("s2")}), u"x"_s);
    TChannel* s1 = list.Channel(1);
    s1->IsChecked = true;
    const QByteArray before = s1->ToBytes();
    list.SwapAudioTracks(s1, list.Channel(2));
    QCOMPARE(Names(list), QStringList({u"m"_s, u"s2"_s, u"s1"_s}));
    QCOMPARE(s1->ToBytes(), before);
    QVERIFY(s1->IsChecked);
}

// SetNID on a main channel also sets it on that channel's sub-channels, so a1 and a2 get 4711.
// Channel c, which is set by no call, keeps 0.
void TestChannelList::setNid() {
    TChannels list;
    list.LoadFromBytes(MakeChannelFile({Main("a"), Sub("a1"), Sub("a2"), Main("b"), Main("c")}),
                       u"x"_s);
    list.SetNID(list.Channel(0), 4711);
    list.SetNID(list.Channel(3), 99);
    const QList<quint16> expected = {4711, 4711, 4711, 99, 0};
    for (int i = 0; i < list.Count(); ++i)
        QCOMPARE(list.Channel(i)->NID(), expected[i]);
}

// Remove works by pointer and Delete by index. A channel taken out has IndexOf -1, and Delete with
// an index outside the list raises an error.
void TestChannelList::ownership() {
    TChannels list;
    TChannel* a = list.Add(TChannelRecBuilder().NameBytes("a").Channel());
    TChannel* b = list.Add(TChannelRecBuilder().NameBytes("b").Channel());
    list.Add(TChannelRecBuilder().NameBytes("c").Channel());
    QCOMPARE(list.IndexOf(b), 1);
    list.Remove(b);
    QCOMPARE(Names(list), QStringList({u"a"_s, u"c"_s}));
    list.Delete(0);
    QCOMPARE(Names(list), QStringList({u"c"_s}));
    QCOMPARE(list.IndexOf(a), -1);
    QVERIFY(!ErrorOf([&] { list.Delete(5); }).isEmpty());
    list.ClearChannels();
    QCOMPARE(list.Count(), 0);
}

QTEST_GUILESS_MAIN(TestChannelList)
#include "tst_channellist.moc"
