/*
 * Checks the icon lookup functions by rendering what they return into ARGB32 images and inspecting
 * the pixels. EverythingOffered gathers every icon the lookups hand out, each under a readable
 * label. The tests render these at 16 and 32 px and then do one of three things: count opaque
 * pixels, count strongly coloured pixels of one hue family inside a region, or hash the raw bytes
 * to find identical pictures. The last two tests compare the packed ":/icons" resource with the
 * SVG folder under ORVANE_SOURCE_DIR. ORVANE_PICTURES_SVG decides whether the resource holds SVG
 * files or PNGs rendered from them.
 */
#include "icons/UIcons.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#if ORVANE_PICTURES_SVG
#include <QSvgRenderer>
#endif

namespace {

// The commands of the main window (menus, popups, the focus shortcut) and of the restore
// window, by the objectName their QAction carries.
const char* const kCommands[] = {
    // File
    "actOpenDVBViewerFile", "actSaveDVBViewerFile", "actFileOpen", "actFileSaveAs", "actFileSave",
    "actAppendChecked", "actAppendUnchecked", "actApplyOrder", "actExport", "actChanges",
    "actInformation", "actExit", "actCompareWith", "actClearComparison", "actAddMissing",
    "actAppendM3u", "actExportM3u", "actExportPdf", "actApplyCsv", "actAppendReceiverList",
    // Edit
    "actUndo", "actRedo", "actSearch", "actGoTo", "actToggleBookmark", "actDeleteAllBookmarks",
    "actRestoreDeleted", "actMakeManHappy", "actMakeIPTVXepgReady", "actReplaceInNames",
    // View
    "actNoPath", "actSmallPath", "actFullPath", "actViewStructure", "actViewChannelInfo",
    "actShowChannelNumbers", "actViewChecking", "actViewGoTo", "actColumns",
    // Check/Uncheck
    "actChecking", "actCheckingByCategoryAndRoot", "actCheckDuplicates", "actUncheckAll",
    "actCheckAll", "actInvertChecking", "actCheckByComparison",
    // With Checked do
    "actKeepMovedChannelsChecked", "actRenameCategories", "actRenameRoots", "actMoveCheckedToTop",
    "actMoveCheckedToBottom", "actDeleteChecked", "actSaveCheckedAs", "actSetGroup",
    "actSetAutoUpdate", "actSetEPGFlags", "actSetSpeakers", "actSetRDS", "actSortChecked",
    // Options, Help
    "actFolders", "actSettings", "actCodepage", "actHelp", "actAbout",
    // Popups and keys
    "actInsertCheckedBefore", "actInsertCheckedAfter", "actTune", "actEditChannelName",
    "actDefaultAudioTrack", "actExpandTreeView", "actCollapseTreeView", "actFocusMainForm",
    "actCopyLine",
    // Restore window
    "actRestore", "actDeletePermanently"};

// Indexes NodeImage must answer with a picture; 0, 9 and 12 are absent here and are checked to
// give a null icon instead.
const int kNodeIndexes[] = {1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 13, 14};

// A device pixel ratio of 1.0 keeps the requested size in real pixels, so the size check and the
// fixed thresholds hold on any screen; converting to ARGB32 gives one byte layout, so pixel reads
// and fingerprints compare alike.
QImage Render(const QIcon& icon, int size, QIcon::Mode mode = QIcon::Normal) {
    return icon.pixmap(QSize(size, size), 1.0, mode)
        .toImage()
        .convertToFormat(QImage::Format_ARGB32);
}

// Counts pixels that are more than half opaque (alpha above 128).
int OpaquePixels(const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 128)
                ++n;
    return n;
}

// Pixels of one hue family in a part of the image: strong, saturated colours only, so
// anti-aliased edges and the dark outline do not count.
int PixelsOfHue(const QImage& image, const QRect& area, int hueFrom, int hueTo) {
    int n = 0;
    // QRect's right() and bottom() are inclusive, hence the <= bounds.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = QColor::fromRgba(image.pixel(x, y));
            // Greys never pass the saturation floor, so the hue read below is always a real angle.
            if (c.alpha() < 200 || c.hsvSaturation() < 140 || c.value() < 150)
                continue;
            const int h = c.hsvHue();
            // A range with hueFrom above hueTo wraps through 0: Red's 350..10 counts hue 355 and
            // hue 5, but not 180.
            if (hueFrom <= hueTo ? (h >= hueFrom && h <= hueTo) : (h >= hueFrom || h <= hueTo))
                ++n;
        }
    return n;
}

// Hue families in degrees of the HSV wheel; the gaps between them keep edge tones from counting
// twice.
int Red(const QImage& i, const QRect& r) {
    return PixelsOfHue(i, r, 350, 10);
}
int Orange(const QImage& i, const QRect& r) {
    return PixelsOfHue(i, r, 20, 34);
}
int Yellow(const QImage& i, const QRect& r) {
    return PixelsOfHue(i, r, 40, 60);
}
int Green(const QImage& i, const QRect& r) {
    return PixelsOfHue(i, r, 100, 160);
}
int Blue(const QImage& i, const QRect& r) {
    return PixelsOfHue(i, r, 195, 225);
}

// SHA-1 over the whole pixel buffer, so two renders share a key only when size and every byte
// match; it serves purely as a lookup key.
QByteArray Fingerprint(const QImage& image) {
    return QCryptographicHash::hash(QByteArrayView(image.constBits(), image.sizeInBytes()),
                                    QCryptographicHash::Sha1);
}

// Pairs an icon with the label used for test rows and failure messages.
struct TOffered {
    QString Name;
    QIcon Icon;
};

// Order is commands, node images, state images, faces, IPTV states, then the program icon; the
// duplicate test reports the earlier name of a clash.
QList<TOffered> EverythingOffered() {
    QList<TOffered> all;
    for (const char* name : kCommands)
        all.append({QLatin1StringView(name), CommandIcon(QLatin1StringView(name))});
    for (int i : kNodeIndexes)
        all.append({QStringLiteral("NodeImage(%1)").arg(i), NodeImage(i)});
    for (int i : {1, 2})
        all.append({QStringLiteral("StateImage(%1)").arg(i), StateImage(i)});
    for (int i : {0, 1})
        all.append({QStringLiteral("HappyImage(%1)").arg(i), HappyImage(i)});
    for (int i : {1, 2, 5, 6})
        all.append({QStringLiteral("IptvStateImage(%1)").arg(i), IptvStateImage(i)});
    all.append({QStringLiteral("AppIcon()"), AppIcon()});
    return all;
}

QString SourceIconFolder() {
    // qEnvironmentVariable gives an empty string when the variable is unset, leaving
    // "/resources/icons", which the existence check in resourceHoldsExactlyTheDrawnFiles then
    // rejects.
    return qEnvironmentVariable("ORVANE_SOURCE_DIR") + QStringLiteral("/resources/icons");
}

} // namespace

// QTest runs the private slots in declaration order; each slot ending in _data supplies the rows
// of the slot with the same name.
class TestIcons : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void everyPictureRendersAt16And32_data();
    void everyPictureRendersAt16And32();
    void commandPicturesAreOfferedForExactlyTheCommands();
    void namesWithoutAPictureGiveANullIcon_data();
    void namesWithoutAPictureGiveANullIcon();
    void indexesWithoutAPictureGiveANullIcon();
    void noTwoPicturesLookTheSame();
    void nodeImagesFollowTheChannelKind_data();
    void nodeImagesFollowTheChannelKind();
    void selectedImagesMarkBookmarksToo();
    void nodeIconSwitchesToTheSelectedImageOnSelection();
    void nodeIconWithoutSelectedImageIsThePlainNodeImage();
    void tickedBoxHasATickAndUntickedHasNone();
    void unhappyFaceDiffersInColourFromTheHappyOne();
    void iptvStatesAreTellApartByColour();
    void resourceHoldsExactlyTheDrawnFiles();
    void everyResourceFileIsValidSvgAndReachable();
};

void TestIcons::everyPictureRendersAt16And32_data() {
    QTest::addColumn<QIcon>("icon");
    for (const TOffered& o : EverythingOffered())
        QTest::newRow(qPrintable(o.Name)) << o.Icon;
}

void TestIcons::everyPictureRendersAt16And32() {
    QFETCH(QIcon, icon);
    QVERIFY(!icon.isNull());
    for (int size : {16, 32}) {
        const QImage image = Render(icon, size);
        // The 20 % floor works out to more than 51 pixels at 16 px and more than 204 at 32 px
        // (integer division of 256/5 and 1024/5).
        QCOMPARE(image.size(), QSize(size, size));
        // A picture must fill a fair part of its square to be readable at all.
        QVERIFY2(
            OpaquePixels(image) > size * size / 5,
            qPrintable(
                QStringLiteral("only %1 opaque pixels at %2").arg(OpaquePixels(image)).arg(size)));
    }
}

// The first comparison requires CommandIconNames to come back already sorted; the second requires
// it to hold every command and nothing else.
void TestIcons::commandPicturesAreOfferedForExactlyTheCommands() {
    QStringList expected;
    for (const char* name : kCommands)
        expected.append(QLatin1StringView(name));
    expected.sort();
    QStringList offered = CommandIconNames();
    QStringList sorted = offered;
    sorted.sort();
    QCOMPARE(offered, sorted);
    QCOMPARE(offered, expected);
}

// Each row is close to a valid command or names a picture of another kind, so a lookup that
// matched by prefix, case or file name would turn one of them into an icon.
void TestIcons::namesWithoutAPictureGiveANullIcon_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("empty") << QString();
    QTest::newRow("prefix only") << QStringLiteral("act");
    QTest::newRow("without prefix") << QStringLiteral("MoveCheckedToTop");
    QTest::newRow("lower case") << QStringLiteral("actmovecheckedtotop");
    QTest::newRow("unknown command") << QStringLiteral("actFrobnicate");
    QTest::newRow("tree picture") << QStringLiteral("actNodeTV");
    QTest::newRow("face picture") << QStringLiteral("actHappy");
    QTest::newRow("program icon") << QStringLiteral("actAppIcon");
    QTest::newRow("path") << QStringLiteral("act../icons/Help");
    QTest::newRow("trailing text") << QStringLiteral("actHelp2");
    QTest::newRow("shorter") << QStringLiteral("actHel");
}

void TestIcons::namesWithoutAPictureGiveANullIcon() {
    QFETCH(QString, name);
    QVERIFY(CommandIcon(name).isNull());
}

// Out-of-range indexes at both ends and the gaps inside each family; NodeIcon is null when its
// plain index has no picture, even when the selected index does.
void TestIcons::indexesWithoutAPictureGiveANullIcon() {
    for (int i : {-1, 0, 9, 12, 15, 100})
        QVERIFY2(NodeImage(i).isNull(), qPrintable(QString::number(i)));
    for (int i : {-1, 0, 3})
        QVERIFY2(StateImage(i).isNull(), qPrintable(QString::number(i)));
    for (int i : {-1, 2})
        QVERIFY2(HappyImage(i).isNull(), qPrintable(QString::number(i)));
    for (int i : {0, 3, 4, 7})
        QVERIFY2(IptvStateImage(i).isNull(), qPrintable(QString::number(i)));
    QVERIFY(NodeIcon(0, 13).isNull());
    QVERIFY(NodeIcon(9, 14).isNull());
}

void TestIcons::noTwoPicturesLookTheSame() {
    // Commands of one menu share a look, but each must still be told apart from the rest
    // at menu size; identical images mean a picture was mapped twice.
    QHash<QByteArray, QString> seen;
    // Every icon is hashed at 16 px, the smallest size a menu shows it.
    for (const TOffered& o : EverythingOffered()) {
        const QByteArray key = Fingerprint(Render(o.Icon, 16));
        QVERIFY2(!seen.contains(key),
                 qPrintable(o.Name + QStringLiteral(" looks like ") + seen.value(key)));
        // Only the first holder of a look is kept, so the message names the earlier icon.
        seen.insert(key, o.Name);
    }
}

void TestIcons::nodeImagesFollowTheChannelKind_data() {
    QTest::addColumn<int>("size");
    QTest::newRow("16 px") << 16;
    QTest::newRow("32 px") << 32;
}

// Indexes 1..8 encode three flags in the bits of index-1: bit 0 radio, bit 1 encrypted, bit 2
// bookmarked. Index 6 gives 5 = binary 101, so radio and bookmarked but not encrypted. At 16 px
// half is 8: the left half is the 8×16 strip and bottomRight is (8,8) to (15,15). "> size" means
// at least 17 coloured pixels at 16 px.
void TestIcons::nodeImagesFollowTheChannelKind() {
    QFETCH(int, size);
    const int half = size / 2;
    const QRect whole(0, 0, size, size);
    const QRect topRight(half, 0, half, half);
    const QRect bottomRight(half, half, half, half);
    const QRect left(0, 0, half, size);
    for (int index = 1; index <= 8; ++index) {
        const bool radio = (index - 1) & 1;
        const bool encrypted = (index - 1) & 2;
        const bool bookmarked = (index - 1) & 4;
        const QImage image = Render(NodeImage(index), size);
        const QString what = QStringLiteral("image %1 at %2 px").arg(index).arg(size);
        // TV is a blue screen, radio an orange set; the left half is never covered by the
        // lock or the bookmark, so it alone must tell the two apart.
        if (radio) {
            QVERIFY2(Orange(image, left) > size, qPrintable(what));
            QVERIFY2(Blue(image, whole) == 0, qPrintable(what));
        } else {
            QVERIFY2(Blue(image, left) > size, qPrintable(what));
            QVERIFY2(Orange(image, whole) == 0, qPrintable(what));
        }
        // The padlock is yellow in the bottom-right corner; nothing else is yellow.
        if (encrypted)
            QVERIFY2(Yellow(image, bottomRight) >= size / 2, qPrintable(what));
        else
            QVERIFY2(Yellow(image, whole) == 0, qPrintable(what));
        // The bookmark is red in the top-right corner; nothing else is red.
        if (bookmarked)
            QVERIFY2(Red(image, topRight) >= size / 2, qPrintable(what));
        else
            QVERIFY2(Red(image, whole) == 0, qPrintable(what));
    }
}

void TestIcons::selectedImagesMarkBookmarksToo() {
    // 13 and 14 are the selected variants; only 14 carries the red bookmark, in the top-right 8×8
    // quadrant.
    const QImage plain = Render(NodeImage(13), 16);
    const QImage marked = Render(NodeImage(14), 16);
    QCOMPARE(Red(plain, plain.rect()), 0);
    QVERIFY(Red(marked, QRect(8, 0, 8, 8)) >= 8);
}

void TestIcons::nodeIconSwitchesToTheSelectedImageOnSelection() {
    // NodeIcon pairs a plain image with a selected one: Normal mode must render exactly the plain
    // image and Selected mode the selected one.
    const QIcon icon = NodeIcon(8, 14);
    QVERIFY(!icon.isNull());
    for (int size : {16, 32}) {
        QCOMPARE(Render(icon, size, QIcon::Normal), Render(NodeImage(8), size));
        QCOMPARE(Render(icon, size, QIcon::Selected), Render(NodeImage(14), size));
    }
    // Guards against both modes falling back to the same picture, which the two comparisons above
    // would not catch.
    QVERIFY(Render(icon, 16, QIcon::Normal) != Render(icon, 16, QIcon::Selected));
    // The same pair is handed out again, not drawn anew per row.
    QCOMPARE(NodeIcon(8, 14).cacheKey(), icon.cacheKey());
    // A different pair must not share the cached icon.
    QVERIFY(NodeIcon(1, 13).cacheKey() != icon.cacheKey());
}

void TestIcons::nodeIconWithoutSelectedImageIsThePlainNodeImage() {
    // Root and category nodes of the structure pane keep their picture when selected.
    const QIcon icon = NodeIcon(10, -1);
    // A selected index of -1 means there is no selected image.
    QCOMPARE(Render(icon, 16, QIcon::Normal), Render(NodeImage(10), 16));
}

void TestIcons::tickedBoxHasATickAndUntickedHasNone() {
    for (int size : {16, 32}) {
        const QImage unticked = Render(StateImage(1), size);
        const QImage ticked = Render(StateImage(2), size);
        // StateImage 1 is the empty box and 2 the ticked one; the tick needs size/2 green pixels,
        // 8 at 16 px and 16 at 32 px.
        QCOMPARE(Green(unticked, unticked.rect()), 0);
        QVERIFY(Green(ticked, ticked.rect()) >= size / 2);
    }
}

void TestIcons::unhappyFaceDiffersInColourFromTheHappyOne() {
    const QImage happy = Render(HappyImage(0), 16);
    const QImage unhappy = Render(HappyImage(1), 16);
    // More than 60 of the 256 pixels must be yellow.
    QVERIFY(Yellow(happy, happy.rect()) > 60);
    QCOMPARE(Yellow(unhappy, unhappy.rect()), 0);
}

void TestIcons::iptvStatesAreTellApartByColour() {
    // IPTV states 1, 2 and 5 are told apart by one dominant colour each; only the clash picture
    // may hold red.
    const QImage clash = Render(IptvStateImage(1), 16);
    const QImage unique = Render(IptvStateImage(2), 16);
    const QImage renumbered = Render(IptvStateImage(5), 16);
    QVERIFY(Red(clash, clash.rect()) > 60);
    QVERIFY(Green(unique, unique.rect()) > 60);
    QVERIFY(Blue(renumbered, renumbered.rect()) > 60);
    QCOMPARE(Red(unique, unique.rect()), 0);
    QCOMPARE(Red(renumbered, renumbered.rect()), 0);
    QCOMPARE(Red(Render(IptvStateImage(6), 16), QRect(0, 0, 16, 16)), 0);
}

// The base names of the packed pictures: "X.svg", or "X-<size>.png" where the build renders
// the SVGs as PNGs.
QStringList PackedPictureNames() {
    const QDir packed(QStringLiteral(":/icons"));
    QStringList names;
#if ORVANE_PICTURES_SVG
    for (const QString& file : packed.entryList({QStringLiteral("*.svg")}, QDir::Files))
        names.append(file.chopped(4));
#else
    // Captures the base name and size of a rendered file; a name is kept once although one file
    // exists per size, so "X-16.png" and "X-32.png" yield "X" a single time.
    static const QRegularExpression rendered(QStringLiteral("^(.+)-(\\d+)\\.png$"));
    for (const QString& file : packed.entryList({QStringLiteral("*.png")}, QDir::Files)) {
        const QRegularExpressionMatch match = rendered.match(file);
        if (match.hasMatch() && !names.contains(match.captured(1)))
            names.append(match.captured(1));
    }
#endif
    // Sorted to line up with the sorted list of drawn files it is compared with.
    names.sort();
    return names;
}

void TestIcons::resourceHoldsExactlyTheDrawnFiles() {
    // Touch the unit first so that the resource is registered.
    QVERIFY(!AppIcon().isNull());
    // The SVG sources in the checkout are the list of pictures that should exist.
    const QDir source(SourceIconFolder());
    QVERIFY2(source.exists(), qPrintable(source.path()));
    QStringList drawn;
    for (const QString& file : source.entryList({QStringLiteral("*.svg")}, QDir::Files))
        drawn.append(file.chopped(4));
    drawn.sort();
    // An empty folder would make the comparison below pass trivially.
    QVERIFY(!drawn.isEmpty());
    // Equal sorted lists mean no drawn file is left out of the resource and no stray file is
    // packed.
    QCOMPARE(PackedPictureNames(), drawn);
#if !ORVANE_PICTURES_SVG
    // Every picture at every size the program shows it, and at twice that.
    for (const QString& name : drawn)
        for (const int size : {16, 20, 24, 32, 40, 48, 64})
            QVERIFY2(QFile::exists(QStringLiteral(":/icons/%1-%2.png").arg(name).arg(size)),
                     qPrintable(QStringLiteral("%1 at %2").arg(name).arg(size)));
#endif
}

void TestIcons::everyResourceFileIsValidSvgAndReachable() {
    // Fingerprints of everything the lookups hand out, at 32 px, the size each packed file is
    // rendered at below.
    QSet<QByteArray> offered;
    for (const TOffered& o : EverythingOffered())
        offered.insert(Fingerprint(Render(o.Icon, 32)));
    const QStringList names = PackedPictureNames();
    QVERIFY(!names.isEmpty());
    for (const QString& name : names) {
#if ORVANE_PICTURES_SVG
        const QString path = QStringLiteral(":/icons/%1.svg").arg(name);
        QSvgRenderer renderer(path);
        QVERIFY2(renderer.isValid(), qPrintable(path));
#else
        const QString path = QStringLiteral(":/icons/%1-32.png").arg(name);
        const QImage image(path);
        // A 32-px PNG that fails to load or has the wrong size would make the fingerprint match
        // below meaningless.
        QVERIFY2(!image.isNull() && image.size() == QSize(32, 32), qPrintable(path));
#endif
        // A packed file whose render matches no offered icon is a picture that no lookup returns.
        QVERIFY2(offered.contains(Fingerprint(Render(QIcon(path), 32))),
                 qPrintable(path + QStringLiteral(" is drawn but nothing hands it out")));
    }
}

// QTEST_MAIN creates a GUI application object, which rendering QIcon pixmaps needs.
QTEST_MAIN(TestIcons)
#include "tst_icons.moc"
