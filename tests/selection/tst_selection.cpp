/*
 * Tests the selection helpers against a channel tree model built from fixture channels: property
 * checks, the category structure, category checks, jumps and search. Each test builds its own
 * channel list and calls DisplayTreeView before it queries the model. The data-driven tests tick a
 * starting set through Tick, call one helper, then compare the names that Ticked reports in tree
 * order. The jump tests compare JumpAvailability with FindNextMatching for every kind, so the two
 * can never drift apart.
 */
#include "channels/UChannelInfo.h"
#include "channels/UChannels.h"
#include "common/ChannelFixture.h"
#include "document/UChannelTreeModel.h"
#include "selection/UCategoryStructure.h"
#include "selection/UJumps.h"
#include "selection/UPropertyChecks.h"
#include "selection/USearchMatch.h"

#include <QSignalSpy>
#include <QTest>
#include <random>

namespace {

// The names of the ticked top-level nodes, in tree order, joined by blanks.
QString Ticked(const TChannelTreeModel& model) {
    // The result is an empty QString when nothing is ticked, so it equals the empty "after"
    // strings used by the data rows.
    QStringList names;
    for (int row = 0; row < model.TopCount(); ++row)
        if (model.IsNodeChecked(row))
            names.append(model.ChannelAt(row)->Name());
    return names.join(QLatin1Char(' '));
}

// Only ticks rows and never unticks them, so rows ticked before stay ticked. Names that match no
// row are ignored. An empty string splits into no names (SkipEmptyParts) and ticks nothing.
void Tick(TChannelTreeModel& model, const QString& names) {
    const QStringList wanted = names.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (int row = 0; row < model.TopCount(); ++row)
        if (wanted.contains(model.ChannelAt(row)->Name()))
            model.CheckNode(row);
}

// ORs each property's bit into one mask, so a repeated property changes nothing. An empty list
// gives 0, which the "empty set does nothing" row relies on.
quint64 Bits(std::initializer_list<TChannelProperty> properties) {
    quint64 bits = 0;
    for (TChannelProperty p : properties)
        bits |= PropertyBit(p);
    return bits;
}

// Channels that differ in one property at a time, so that every test names the channel it
// expects and every other channel shows when a test ticks too much.
void FillPropertyList(TChannels& list) {
    // CabH264 differs from SatMpeg2 in tuner type, in the video format field and in the capitals
    // of its language code.
    list.Add(TChannelRecBuilder()
                 .Name(QStringLiteral("SatMpeg2"))
                 .TunerType(ttSatellite)
                 .Video()
                 .VideoFormat(0)
                 .AudioFormat(0)
                 .Speakers(0)
                 .Language("deu")
                 .Channel());
    list.Add(TChannelRecBuilder()
                 .Name(QStringLiteral("CabH264"))
                 .TunerType(ttCable)
                 .Video()
                 .VideoFormat(1)
                 .AudioFormat(0)
                 .Speakers(0)
                 .Language("DEU")
                 .Channel());
    // Its main track is MPEG on the left speaker; its further track is AC3, stereo, French.
    list.Add(TChannelRecBuilder()
                 .Name(QStringLiteral("CabAc3Track"))
                 .TunerType(ttCable)
                 .Video()
                 .VideoFormat(0)
                 .AudioFormat(0)
                 .Speakers(1)
                 .Language("eng")
                 .Channel());
    // Added right after CabAc3Track and marked SubChannel, this record adds no top-level row (six
    // records, TopCount 5). The expected results credit its AC3 format and its "fra" language to
    // CabAc3Track.
    list.Add(TChannelRecBuilder()
                 .Name(QStringLiteral("CabAc3Track-fra"))
                 .SubChannel()
                 .TunerType(ttCable)
                 .Video()
                 .AudioFormat(1)
                 .Speakers(0)
                 .Language("fra")
                 .Channel());
    // A radio channel whose video format field says H.264 all the same.
    list.Add(TChannelRecBuilder()
                 .Name(QStringLiteral("RadioH264Field"))
                 .TunerType(ttTerrestrial)
                 .Video(false)
                 .VideoFormat(1)
                 .AudioFormat(0)
                 .Speakers(2)
                 .Channel());
    // TerrNoLang is given no language. Together with RadioH264Field, it is what an empty language
    // box must find.
    list.Add(TChannelRecBuilder()
                 .Name(QStringLiteral("TerrNoLang"))
                 .TunerType(ttTerrestrial)
                 .Video()
                 .VideoFormat(2)
                 .AudioFormat(2)
                 .Speakers(1)
                 .Channel());
}

// Category and search tests vary only root, category and name, so every channel made here is a TV
// channel.
std::unique_ptr<TChannel> Named(const QString& root, const QString& category, const QString& name) {
    return TChannelRecBuilder().Root(root).Category(category).Name(name).Video().Channel();
}

} // namespace

// Model-level tests of the selection helpers. Each slot builds its own list and model and shares
// no state with the others.
class TestSelection : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void propertyChecksTickTheUnionOfTheTickedProperties_data();
    void propertyChecksTickTheUnionOfTheTickedProperties();
    void propertyChecksChangeTheTreeInOneSignal();
    void categoryStructureMergesCaseVariantsAsFirstMet();
    void categoryChecksTouchOnlyTheChosenRoot_data();
    void categoryChecksTouchOnlyTheChosenRoot();
    void jumpsStopAtTheEndsWithoutWrapping();
    void jumpAvailabilityAgreesWithEveryJump();
    void jumpAvailabilityFollowsChangesOnLongLists();
    void searchContainsFoldsOnlyAsciiLetters_data();
    void searchContainsFoldsOnlyAsciiLetters();
    void searchStepsNeedEveryFieldAndDoNotWrap();
};

// Columns: the property mask, the language box text, check or uncheck, the names ticked
// beforehand, and the names expected ticked afterwards.
void TestSelection::propertyChecksTickTheUnionOfTheTickedProperties_data() {
    QTest::addColumn<quint64>("checks");
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("check");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");

    // SatMpeg2 matches only by satellite and CabH264 only by H.264. Both end up ticked, so a
    // channel needs just one of the ticked properties.
    QTest::newRow("satellite or H.264, not only both")
        << Bits({cpSatellite, cpVideoH264}) << QString() << true << QString()
        << QStringLiteral("SatMpeg2 CabH264");
    // RadioH264Field's format field equals CabH264's, yet only CabH264 is ticked: the H.264
    // property also needs a video channel.
    QTest::newRow("H.264 never a radio channel")
        << Bits({cpVideoH264}) << QString() << true << QString() << QStringLiteral("CabH264");
    QTest::newRow("AC3 found in a further audio track")
        << Bits({cpAudioAC3}) << QString() << true << QString() << QStringLiteral("CabAc3Track");
    // CabAc3Track's further track has the same speaker value as SatMpeg2, but CabAc3Track stays
    // unticked, so only the main track's speakers count.
    QTest::newRow("speakers ignore further audio tracks")
        << Bits({cpSpeakersStereo}) << QString() << true << QString()
        << QStringLiteral("SatMpeg2 CabH264");
    // "Deu" matches both "deu" and "DEU".
    QTest::newRow("language ignores the case of a to z")
        << Bits({cpLanguage}) << QStringLiteral("Deu") << true << QString()
        << QStringLiteral("SatMpeg2 CabH264");
    QTest::newRow("language found in a further audio track")
        << Bits({cpLanguage}) << QStringLiteral("FRA") << true << QString()
        << QStringLiteral("CabAc3Track");
    // With cpLanguage set and an empty box, only the two channels without a language code match.
    QTest::newRow("empty language box finds channels without a code")
        << Bits({cpLanguage}) << QString() << true << QString()
        << QStringLiteral("RadioH264Field TerrNoLang");
    // "eng" picks CabAc3Track and terrestrial picks the other two; the result is their union.
    QTest::newRow("language and a property are or-ed")
        << Bits({cpLanguage, cpTerrestrial}) << QStringLiteral("eng") << true << QString()
        << QStringLiteral("CabAc3Track RadioH264Field TerrNoLang");
    // All five start ticked. Unchecking TV unticks the four video channels and leaves the radio
    // channel.
    QTest::newRow("uncheck TV leaves radio ticked")
        << Bits({cpTV}) << QString() << false
        << QStringLiteral("SatMpeg2 CabH264 CabAc3Track RadioH264Field TerrNoLang")
        << QStringLiteral("RadioH264Field");
    // Checking only adds ticks: TerrNoLang is not cable and keeps its tick.
    QTest::newRow("check keeps ticks of channels that do not match")
        << Bits({cpCable}) << QString() << true << QStringLiteral("TerrNoLang")
        << QStringLiteral("CabH264 CabAc3Track TerrNoLang");
    // With no bits set, not even the empty language box counts, and unchecking leaves every tick
    // as it was.
    QTest::newRow("empty set does nothing")
        << quint64(0) << QString() << false << QStringLiteral("SatMpeg2 TerrNoLang")
        << QStringLiteral("SatMpeg2 TerrNoLang");
}

void TestSelection::propertyChecksTickTheUnionOfTheTickedProperties() {
    QFETCH(quint64, checks);
    QFETCH(QString, language);
    QFETCH(bool, check);
    QFETCH(QString, before);
    QFETCH(QString, after);

    TChannels list;
    FillPropertyList(list);
    TChannelTreeModel model;
    model.DisplayTreeView(list);
    // Guards the premise of every row: six records, five top-level rows.
    QCOMPARE(model.TopCount(), 5);
    Tick(model, before);

    ApplyPropertyChecks(model, checks, language, check);

    QCOMPARE(Ticked(model), after);
    // The channels' own flags and the count follow the nodes.
    int ticked = 0;
    // Each channel's own IsChecked must mirror its node, and CheckedCount must equal the rows
    // counted here.
    for (int row = 0; row < model.TopCount(); ++row) {
        QCOMPARE(model.ChannelAt(row)->IsChecked, model.IsNodeChecked(row));
        ticked += model.IsNodeChecked(row) ? 1 : 0;
    }
    QCOMPARE(model.CheckedCount(), ticked);
}

// ApplyPropertyChecks returns how many rows it changed. Cable gives CabH264 and CabAc3Track,
// terrestrial gives RadioH264Field and TerrNoLang, so 4. The whole change emits a single
// dataChanged and a single CheckedCountChanged.
void TestSelection::propertyChecksChangeTheTreeInOneSignal() {
    TChannels list;
    FillPropertyList(list);
    TChannelTreeModel model;
    model.DisplayTreeView(list);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy counted(&model, &TChannelTreeModel::CheckedCountChanged);

    QCOMPARE(ApplyPropertyChecks(model, Bits({cpCable, cpTerrestrial}), QString(), true), 4);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(counted.count(), 1);
    // The count signal's first argument is the new total of ticked rows, 4.
    QCOMPARE(counted.constFirst().constFirst().toInt(), 4);

    // Nothing left to change: no signal at all.
    QCOMPARE(ApplyPropertyChecks(model, Bits({cpCable}), QString(), true), 0);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(counted.count(), 1);
}

// Roots keep the order and the spelling in which they were first met, compared without case:
// Astra, not ASTRA. Each root's categories merge the same way, keeping "news" over "NEWS" and
// "sport" over "Sport". The empty category is kept as an entry, and the expected list comes out
// sorted with it first.
void TestSelection::categoryStructureMergesCaseVariantsAsFirstMet() {
    TCategoryStructure cs;
    cs.Add(QStringLiteral("Hotbird"), QStringLiteral("sport"));
    cs.Add(QStringLiteral("Astra"), QStringLiteral("news"));
    cs.Add(QStringLiteral("ASTRA"), QStringLiteral("Movies"));
    cs.Add(QStringLiteral("astra"), QStringLiteral("NEWS"));
    cs.Add(QStringLiteral("Astra"), QString());
    cs.Add(QStringLiteral("Astra"), QStringLiteral("Arte"));
    cs.Add(QStringLiteral("Hotbird"), QStringLiteral("Sport"));

    QCOMPARE(cs.Roots(), QStringList({QStringLiteral("Hotbird"), QStringLiteral("Astra")}));
    // The lookup ignores case too. A root never added gives nullptr, not an empty list.
    const QStringList* astra = cs.GetCategories(QStringLiteral("aSTRA"));
    QVERIFY(astra);
    QCOMPARE(*astra, QStringList({QString(), QStringLiteral("Arte"), QStringLiteral("Movies"),
                                  QStringLiteral("news")}));
    QCOMPARE(*cs.GetCategories(QStringLiteral("Hotbird")), QStringList(QStringLiteral("sport")));
    QCOMPARE(cs.GetCategories(QStringLiteral("Eutelsat")), nullptr);

    // Clear empties both the roots and the category lists.
    cs.Clear();
    QVERIFY(cs.Roots().isEmpty());
    QCOMPARE(cs.GetCategories(QStringLiteral("Astra")), nullptr);
}

void TestSelection::categoryChecksTouchOnlyTheChosenRoot_data() {
    QTest::addColumn<QString>("root");
    QTest::addColumn<QStringList>("categories");
    QTest::addColumn<bool>("check");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");

    // a1, a2 and a3 differ in the case of both root and category and are all ticked. h1 shares the
    // category under another root, and x1's root "Astra 2" is not "Astra", so neither is touched.
    QTest::newRow("both spellings of root and category")
        << QStringLiteral("Astra") << QStringList(QStringLiteral("news")) << true << QString()
        << QStringLiteral("a1 a2 a3");
    QTest::newRow("another root with the same category is left alone")
        << QStringLiteral("Hotbird") << QStringList(QStringLiteral("News")) << true << QString()
        << QStringLiteral("h1");
    // An empty string in the list selects only a5, the channel without a category.
    QTest::newRow("empty category selects channels without one")
        << QStringLiteral("ASTRA") << QStringList(QString()) << true << QString()
        << QStringLiteral("a5");
    QTest::newRow("several categories")
        << QStringLiteral("astra") << QStringList({QStringLiteral("Movies"), QString()}) << true
        << QString() << QStringLiteral("a4 a5");
    // Unchecking NEWS under Astra unticks a1 only; a4 (another category) and h1 (another root)
    // keep their ticks.
    QTest::newRow("uncheck keeps others ticked")
        << QStringLiteral("Astra") << QStringList(QStringLiteral("NEWS")) << false
        << QStringLiteral("a1 a4 h1") << QStringLiteral("a4 h1");
}

void TestSelection::categoryChecksTouchOnlyTheChosenRoot() {
    QFETCH(QString, root);
    QFETCH(QStringList, categories);
    QFETCH(bool, check);
    QFETCH(QString, before);
    QFETCH(QString, after);

    TChannels list;
    list.Add(Named(QStringLiteral("Astra"), QStringLiteral("News"), QStringLiteral("a1")));
    list.Add(Named(QStringLiteral("ASTRA"), QStringLiteral("news"), QStringLiteral("a2")));
    list.Add(Named(QStringLiteral("astra"), QStringLiteral("NEWS"), QStringLiteral("a3")));
    list.Add(Named(QStringLiteral("Astra"), QStringLiteral("Movies"), QStringLiteral("a4")));
    list.Add(Named(QStringLiteral("Astra"), QString(), QStringLiteral("a5")));
    list.Add(Named(QStringLiteral("Hotbird"), QStringLiteral("News"), QStringLiteral("h1")));
    // Its root begins with "Astra" but is never expected in any row, so roots must match whole.
    list.Add(Named(QStringLiteral("Astra 2"), QStringLiteral("News"), QStringLiteral("x1")));
    TChannelTreeModel model;
    model.DisplayTreeView(list);
    Tick(model, before);

    ApplyCategoryChecks(model, root, categories, check);

    QCOMPARE(Ticked(model), after);
}

// tv0 is a free TV channel, radio1 is radio and tv2 is encrypted TV. Jumps look strictly after or
// before the start row and never wrap.
void TestSelection::jumpsStopAtTheEndsWithoutWrapping() {
    TChannels list;
    list.Add(TChannelRecBuilder().Name(QStringLiteral("tv0")).Video().Channel());
    list.Add(TChannelRecBuilder().Name(QStringLiteral("radio1")).Video(false).Channel());
    list.Add(TChannelRecBuilder().Name(QStringLiteral("tv2")).Video().Encrypted().Channel());
    TChannelTreeModel model;
    model.DisplayTreeView(list);

    // From row 0 the next TV skips radio1 and lands on the encrypted tv2; encryption does not
    // matter for this kind.
    QCOMPARE(FindNextMatching(model, 0, jkNextTV), 2);
    QCOMPARE(FindNextMatching(model, 2, jkNextTV), -1); // tv0 lies behind, not ahead
    QCOMPARE(FindNextMatching(model, 0, jkPrevTV), -1);
    QCOMPARE(FindNextMatching(model, 2, jkPrevTV), 0);
    QCOMPARE(FindNextMatching(model, 1, jkNextRadio), -1); // the start itself is never a match
    // A start outside 0 to TopCount-1 finds nothing, even where row 0 lies ahead of -1.
    QCOMPARE(FindNextMatching(model, -1, jkNextTV), -1);
    QCOMPARE(FindNextMatching(model, 3, jkPrevTV), -1);

    // From the last channel nothing lies ahead, whatever the property.
    const auto fromLast = JumpAvailability(model, 2);
    // Steps through kinds 1, 3, 5 and so on below JumpKindCount, the kinds this test treats as the
    // forward jumps.
    for (int kind = 1; kind < JumpKindCount; kind += 2)
        QVERIFY2(!fromLast[size_t(kind)], qPrintable(QString::number(kind)));
}

// Bit 0 of each index sets video and bit 1 sets encryption, so rows cycle through all four
// TV/radio and free/encrypted pairs. Bookmarks and ticks are then placed on scattered rows.
void TestSelection::jumpAvailabilityAgreesWithEveryJump() {
    // Every combination of the six properties' sources appears somewhere in the list.
    TChannels list;
    for (int i = 0; i < 16; ++i)
        list.Add(TChannelRecBuilder()
                     .Name(QStringLiteral("c%1").arg(i))
                     .Video((i & 1) != 0)
                     .Encrypted((i & 2) != 0)
                     .Channel());
    TChannelTreeModel model;
    model.DisplayTreeView(list);
    for (int row : {3, 6, 7, 12})
        model.ChannelAt(row)->IsBookMarked = true;
    Tick(model, QStringLiteral("c1 c9 c10"));

    // Runs from -1 to TopCount inclusive, so both out-of-range starts are compared as well.
    for (int start = -1; start <= model.TopCount(); ++start) {
        const auto available = JumpAvailability(model, start);
        for (int kind = 0; kind < JumpKindCount; ++kind)
            QVERIFY2(available[size_t(kind)] == (FindNextMatching(model, start, kind) >= 0),
                     qPrintable(QStringLiteral("start %1 kind %2").arg(start).arg(kind)));
    }
    // Spot checks that the walk itself is right, not only consistent.
    QCOMPARE(FindNextMatching(model, 12, jkNextBookmark), -1);
    // From 12, the previous bookmark is 7; rows 6 and 3 lie further back.
    QCOMPARE(FindNextMatching(model, 12, jkPrevBookmark), 7);
    // Row 9 is the first ticked row after 1, and from 9 the walk back finds 1.
    QCOMPARE(FindNextMatching(model, 1, jkNextChecked), 9);
    QCOMPARE(FindNextMatching(model, 9, jkPrevChecked), 1);
}

// Far from any row with a property, availability comes from what is kept of the whole tree;
// each change through the tree must be seen at once.
void TestSelection::jumpAvailabilityFollowsChangesOnLongLists() {
    // 1500 rows with a single radio row at 700 and encrypted rows only at 0 to 2. For most starts
    // the nearest radio or encrypted row lies hundreds of rows away.
    TChannels list;
    for (int i = 0; i < 1500; ++i)
        list.Add(TChannelRecBuilder()
                     .Name(QStringLiteral("c%1").arg(i))
                     .Video(i != 700) // one radio channel in the middle
                     .Encrypted(i < 3)
                     .Channel());
    TChannelTreeModel model;
    model.DisplayTreeView(list);
    // The fixed seed makes the random starts and changes the same on every run.
    std::mt19937 random(11);
    const auto pick = [&] { return std::uniform_int_distribution<int>(0, 1499)(random); };
    // Returns an empty string when availability matches every jump, or else a message naming the
    // change, start and kind, which QCOMPARE then prints.
    const auto agree = [&](const char* after) {
        // The fixed starts sit at both ends, around the encrypted block and around the radio row;
        // two random rows are added on each call.
        for (int start : {0, 1, 2, 3, 350, 699, 700, 701, 1100, 1498, 1499, pick(), pick()}) {
            const auto available = JumpAvailability(model, start);
            for (int kind = 0; kind < JumpKindCount; ++kind)
                if (available[size_t(kind)] != (FindNextMatching(model, start, kind) >= 0))
                    return QStringLiteral("after %1: start %2 kind %3")
                        .arg(QLatin1String(after))
                        .arg(start)
                        .arg(kind);
        }
        return QString();
    };
    QCOMPARE(agree("loading"), QString());
    // Sixty steps cycle through five kinds of change. The default case deletes bookmarks only at
    // steps 4, 24 and 44; its other steps change nothing and recheck the same state.
    for (int step = 0; step < 60; ++step) {
        const char* change = "";
        switch (step % 5) {
        case 0:
            model.ToggleBookmark(pick());
            change = "a bookmark";
            break;
        case 1:
            model.CheckNode(pick());
            change = "a tick";
            break;
        case 2:
            model.MoveNodeBefore(pick(), pick());
            change = "a move";
            break;
        case 3:
            model.UncheckNode(pick());
            change = "an untick";
            break;
        default:
            if (step % 20 == 4) {
                model.DeleteAllBookmarks();
                change = "deleting the bookmarks";
            }
            break;
        }
        QCOMPARE(agree(change), QString());
    }
}

// Columns: the searched field, the text sought, whether case is ignored, and the expected result.
void TestSelection::searchContainsFoldsOnlyAsciiLetters_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ignoreCase");
    QTest::addColumn<bool>("expected");

    QTest::newRow("middle of a word")
        << QStringLiteral("Eurosport 2") << QStringLiteral("rosp") << false << true;
    QTest::newRow("capitals, case kept")
        << QStringLiteral("news 24") << QStringLiteral("NEWS") << false << false;
    QTest::newRow("capitals, case ignored")
        << QStringLiteral("news 24") << QStringLiteral("NEWS") << true << true;
    // With case ignored, É is still not folded to é, so the accented word does not match.
    QTest::newRow("accented capital is not its small form")
        << QStringLiteral("\u00e9cole") << QStringLiteral("\u00c9COLE") << true << false;
    // É matches itself while the letters of COLE are folded, so the text is found.
    QTest::newRow("accented letter itself, other letters folded")
        << QStringLiteral("L'\u00c9cole") << QStringLiteral("\u00c9COLE") << true << true;
    QTest::newRow("match at the very end")
        << QStringLiteral("ARD HD") << QStringLiteral("hd") << true << true;
    QTest::newRow("text longer than the field")
        << QStringLiteral("ZDF") << QStringLiteral("ZDFneo") << true << false;
    // An empty text is found even in an empty field.
    QTest::newRow("empty text everywhere") << QString() << QString() << false << true;
    // In "aab" the run starting at index 0 fails on the second 'a'. The search must resume at
    // index 1, not after the failed run, to find "ab".
    QTest::newRow("partial run then a miss")
        << QStringLiteral("aab") << QStringLiteral("ab") << true << true;
    // The characters must be adjacent; the dashes in between break the match.
    QTest::newRow("characters must be consecutive")
        << QStringLiteral("a-b-c") << QStringLiteral("abc") << true << false;
}

void TestSelection::searchContainsFoldsOnlyAsciiLetters() {
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(bool, ignoreCase);
    QFETCH(bool, expected);
    QCOMPARE(ContainsText(field, text, ignoreCase), expected);
}

void TestSelection::searchStepsNeedEveryFieldAndDoNotWrap() {
    TChannels list;
    list.Add(Named(QStringLiteral("Astra"), QStringLiteral("News"), QStringLiteral("BBC World")));
    list.Add(Named(QStringLiteral("Astra"), QStringLiteral("Sport"), QStringLiteral("BBC Sport")));
    list.Add(
        Named(QStringLiteral("Hotbird"), QStringLiteral("News"), QStringLiteral("bbc arabic")));
    list.Add(Named(QStringLiteral("Astra"), QStringLiteral("news"), QStringLiteral("CNN")));
    TChannelTreeModel model;
    model.DisplayTreeView(list);

    TSearchCriteria bbcNews;
    bbcNews.ChannelName = QStringLiteral("bbc");
    bbcNews.Category = QStringLiteral("NEWS");
    QVERIFY(SearchMatches(*model.ChannelAt(0), bbcNews));
    QVERIFY(!SearchMatches(*model.ChannelAt(1), bbcNews)); // category fails
    QVERIFY(SearchMatches(*model.ChannelAt(2), bbcNews));
    QVERIFY(!SearchMatches(*model.ChannelAt(3), bbcNews)); // name fails

    // Starting at -1 includes row 0. Starting from a row begins after it, and the search stops at
    // either end with -1.
    QCOMPARE(SearchStep(model, -1, true, bbcNews), 0); // from the top, first row included
    QCOMPARE(SearchStep(model, 0, true, bbcNews), 2);
    QCOMPARE(SearchStep(model, 2, true, bbcNews), -1);
    QCOMPARE(SearchStep(model, 2, false, bbcNews), 0);
    QCOMPARE(SearchStep(model, 0, false, bbcNews), -1);

    // The root "astra" rules out row 2 under Hotbird, so nothing lies after row 0.
    bbcNews.Root = QStringLiteral("astra");
    QCOMPARE(SearchStep(model, 0, true, bbcNews), -1);
    // With case kept, "bbc" no longer matches "BBC World" and "astra" no longer matches "Astra",
    // so no row is found.
    bbcNews.IgnoreCase = false;
    QCOMPARE(SearchStep(model, -1, true, bbcNews), -1);

    // Default criteria match every channel, so each step moves exactly one row.
    const TSearchCriteria everything;
    QCOMPARE(SearchStep(model, 1, true, everything), 2);
    QCOMPARE(SearchStep(model, 1, false, everything), 0);
    QCOMPARE(SearchStep(model, 3, true, everything), -1);
}

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, which is enough because these tests
// use only the model.
QTEST_GUILESS_MAIN(TestSelection)
#include "tst_selection.moc"
