/*
 * Tests the Edit menu's replace-in-names command through its modal window. Run types an answer
 * into the window, reads back the preview table and summary, then accepts or cancels. init loads
 * six records, five main channels and one audio track, and ticks rows 0 to 3. Names renders the
 * tree as <main+tracks> strings, so that results compare as one text. The tests check which
 * channels change, that audio tracks follow their main channel, that one undo restores everything,
 * and how results that cannot be stored are reported.
 */
#include "channels/UChannel.h"
#include "channels/UChannelRec.h"
#include "common/ChannelFixture.h"
#include "common/GuiTest.h"
#include "common/MainWindowFixture.h"
#include "document/UChannelDocument.h"
#include "document/UChannelTreeModel.h"
#include "document/UNameReplace.h"
#include "main/UMain.h"
#include "ui/UMessages.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Ticked: all but "Zapp" (row 4). "HD Das Erste" has an audio track.
QList<TChannelRec> List() {
    return {Main(u"HD Das Erste", u"Public"),      Sub(u"HD Das Erste", u"Public"),
            Main(u"ZDF [Sky]", u"Public"),         Main(u"  arte  ", u"Culture"),
            Main(u"HD Sky Sport [SKY]", u"Sport"), Main(u"Zapp", u"Public")};
}

// One filled-in replace window. The defaults search names as plain text, ignoring case, in the
// ticked channels only.
struct TAnswer {
    QString Find;
    QString Replace;
    bool RegExp = false;
    bool CaseSensitive = false;
    int Field = nfName;
    bool All = false;
};

} // namespace

Q_DECLARE_METATYPE(TAnswer)

class TestReplaceNames : public QObject {
    Q_OBJECT

private:
    TMainWindowFixture F;

    // Each main row becomes <text+track text...> for the chosen field, so a change to an audio
    // track shows up as well as one to its main channel.
    QString Names(TNameField field = nfName) const {
        QStringList names;
        for (int row = 0; row < F.Tree().TopCount(); ++row) {
            const TChannel* c = F.Tree().ChannelAt(row);
            QString name = field == nfName ? c->Name() : c->Category();
            for (const TChannel* track : F.Tree().SubChannelsAt(row))
                name += u'+' + (field == nfName ? track->Name() : track->Category());
            names << u'<' + name + u'>';
        }
        return names.join(QString());
    }

    // Runs the command with the answer typed into the window; gives the preview as
    // "old>new (bytes left) note" lines and the summary.
    void Run(const TAnswer& answer, bool ok, QStringList& preview, QString& summary) {
        // The callback runs once the modal window opens and does all the clicking itself;
        // CloseAfter false leaves closing to the OK or Cancel click below.
        const auto modal = WhenModal(
            [answer, ok, &preview, &summary](QWidget* w) {
                if (answer.RegExp)
                    Child<QCheckBox>(w, "chbRegExp")->click();
                if (answer.CaseSensitive)
                    Child<QCheckBox>(w, "chbCaseSensitive")->click();
                auto* field = Child<QComboBox>(w, "cbField");
                // The combo entries carry the field value as item data, so the entry is looked up
                // by data rather than by index.
                field->setCurrentIndex(field->findData(answer.Field));
                if (answer.All)
                    Child<QRadioButton>(w, "rbAll")->click();
                // Typed where the keyboard can type it; QTest has no keys beyond ASCII.
                const auto type = [w](const char* name, const QString& text) {
                    auto* edit = Child<QLineEdit>(w, name);
                    bool ascii = true;
                    for (QChar c : text)
                        ascii = ascii && c.unicode() < 128;
                    if (ascii)
                        QTest::keyClicks(edit, text);
                    else
                        edit->insert(text);
                };
                type("edtFind", answer.Find);
                type("edtReplace", answer.Replace);
                const QAbstractItemModel* table = Child<QTableView>(w, "tblPreview")->model();
                // Each preview row is read as old>new, with the third column in parentheses; the
                // note column is appended only when set, as in the left-out cases.
                for (int row = 0; row < table->rowCount(); ++row) {
                    QString line = u"%1>%2 (%3)"_s.arg(table->index(row, 0).data().toString(),
                                                       table->index(row, 1).data().toString(),
                                                       table->index(row, 2).data().toString());
                    const QString note = table->index(row, 3).data().toString();
                    if (!note.isEmpty())
                        line += u' ' + note;
                    preview << line;
                }
                summary = Child<QLabel>(w, "lblSummary")->text();
                auto* button = Child<QPushButton>(w, ok ? "btnOK" : "btnCancel");
                // When OK is disabled, Cancel is clicked instead, so the window still closes and
                // the trigger returns.
                if (button->isEnabled())
                    button->click();
                else
                    Child<QPushButton>(w, "btnCancel")->click();
            },
            {.CloseAfter = false});
        QVERIFY(F.Trigger(u"actReplaceInNames"_s, {.UpdateActionsFirst = true}));
        // Fails the test if the window never opened.
        QVERIFY(modal->Ran());
    }

private Q_SLOTS:
    void init() {
        QVERIFY(F.Init({.Show = false}));
        QVERIFY(F.Load(F.Path(), List()));
        for (int row : {0, 1, 2, 3})
            F.Tree().CheckNode(row);
    }
    void cleanup() { F.Cleanup(); }

    void replacingChangesWhatThePreviewShows_data() {
        QTest::addColumn<TAnswer>("answer");
        QTest::addColumn<QStringList>("preview");
        QTest::addColumn<QString>("names");
        // With All set, the preview lists only the channels the pattern changes. There is one line
        // per main channel, even though the track of HD Das Erste changes too.
        QTest::newRow("HD prefix to suffix")
            << TAnswer{u"^HD (.*)$"_s, u"\\1 HD"_s, true}
            << QStringList{u"HD Das Erste>Das Erste HD (51)"_s,
                           u"HD Sky Sport [SKY]>Sky Sport [SKY] HD (46)"_s}
            << u"<Das Erste HD+Das Erste HD><ZDF [Sky]><  arte  ><Sky Sport [SKY] HD><Zapp>"_s;
        // Without case the tag goes in both spellings; with case only in the one given.
        QTest::newRow("provider tag")
            << TAnswer{u" [sky]"_s, QString()}
            << QStringList{u"ZDF [Sky]>ZDF (60)"_s, u"HD Sky Sport [SKY]>HD Sky Sport (52)"_s}
            << u"<HD Das Erste+HD Das Erste><ZDF><  arte  ><HD Sky Sport><Zapp>"_s;
        QTest::newRow("provider tag, matching case")
            << TAnswer{u" [Sky]"_s, QString(), false, true} << QStringList{u"ZDF [Sky]>ZDF (60)"_s}
            << u"<HD Das Erste+HD Das Erste><ZDF><  arte  ><HD Sky Sport [SKY]><Zapp>"_s;
        QTest::newRow("trimming spaces")
            << TAnswer{u"^\\s+|\\s+$"_s, QString(), true} << QStringList{u"  arte  >arte (58)"_s}
            << u"<HD Das Erste+HD Das Erste><ZDF [Sky]><arte><HD Sky Sport [SKY]><Zapp>"_s;
    }
    // Only the ticked channels unless all are asked for; the audio tracks take the same
    // replacement; one undo step takes every change back.
    void replacingChangesWhatThePreviewShows() {
        QFETCH(TAnswer, answer);
        QFETCH(QStringList, preview);
        QFETCH(QString, names);
        TAnswer all = answer;
        all.All = true;
        QVERIFY(F.Child<QMenu>("mnEdit")->actions().contains(F.Action(u"actReplaceInNames"_s)));
        const QString before = Names();
        QStringList shown;
        QString summary;
        Run(all, true, shown, summary);
        QCOMPARE(shown, preview);
        QCOMPARE(summary, u"Channels to change: %1; left out: 0"_s.arg(preview.size()));
        QCOMPARE(Names(), names);
        QVERIFY(F->Document().IsModified());
        QVERIFY(F.Trigger(u"actUndo"_s, {.UpdateActionsFirst = true}));
        QCOMPARE(Names(), before);
        QVERIFY(!F->Document().IsModified());
    }

    // The ticked channels alone (row 4 is not ticked), in the categories, audio tracks too.
    void categoriesOfTheTickedChannels() {
        QStringList shown;
        QString summary;
        // Rows 0 and 2 are the ticked Public channels. The unticked Zapp keeps Public, and the
        // audio track's category changes along with its main row.
        Run(TAnswer{u"Public"_s, u"ARD/ZDF"_s, false, false, nfCategory}, true, shown, summary);
        QCOMPARE(shown, (QStringList{u"Public>ARD/ZDF (18)"_s, u"Public>ARD/ZDF (18)"_s}));
        QCOMPARE(Names(nfCategory), u"<ARD/ZDF+ARD/ZDF><ARD/ZDF><Culture><Sport><Public>"_s);
    }

    // Results that cannot be stored are shown, flagged and left out; the others are made.
    void resultsThatDoNotFitAreLeftOut() {
        QStringList shown;
        QString summary;
        const QString long60 = QString(60, u'x');
        // Replacing ZDF by 60 x's gives a result past the limit. It is shown with a negative count
        // and left out, and with nothing left to change the document stays unmodified.
        Run(TAnswer{u"ZDF"_s, long60}, true, shown, summary);
        QCOMPARE(shown, QStringList{u"ZDF [Sky]>%1 [Sky] (-3) Left out: Too long"_s.arg(long60)});
        QCOMPARE(summary, u"Channels to change: 0; left out: 1"_s);
        QCOMPARE(Names(), u"<HD Das Erste+HD Das Erste><ZDF [Sky]><  arte  ><HD Sky Sport "
                          "[SKY]><Zapp>"_s);
        QVERIFY(!F->Document().IsModified());

        shown.clear();
        Run(TAnswer{u"arte"_s, u"\u4E2D"_s}, true, shown, summary);
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.front().endsWith(u"Left out: Not in the code page"_s),
                 qPrintable(shown.front()));

        shown.clear();
        // Matching whole names with an empty replacement empties all four ticked names, so each of
        // them is left out.
        Run(TAnswer{u"^.*$"_s, QString(), true}, true, shown, summary);
        QCOMPARE(shown.size(), 4);
        QVERIFY(shown.front().endsWith(u"Left out: Empty name"_s));

        // A replacement that fits goes through beside one that does not.
        shown.clear();
        // The tag is 54 characters, so ZDF [ plus the tag makes 59 and is stored. The
        // case-insensitive match in HD Sky Sport [SKY] gives a longer result that is left out, so
        // that name stays.
        const QString tag = u"Sky" + QString(50, u'y') + u']';
        Run(TAnswer{u"Sky]"_s, tag}, true, shown, summary);
        QCOMPARE(summary, u"Channels to change: 1; left out: 1"_s);
        QVERIFY(Names().contains(u"<ZDF [" + tag + u'>'));
        QVERIFY(Names().contains(u"<HD Sky Sport [SKY]>"_s));
    }

    // A pattern that does not read says so and offers nothing to replace.
    void aBrokenExpressionIsNamed() {
        QStringList shown;
        QString summary;
        // An unclosed group, so the pattern does not compile and the summary carries the error.
        Run(TAnswer{u"(HD"_s, u"x"_s, true}, true, shown, summary);
        QVERIFY(shown.isEmpty());
        QVERIFY2(summary.startsWith(u"The expression does not read: "_s), qPrintable(summary));
        QVERIFY(!F->Document().IsModified());
    }
};

QTEST_MAIN(TestReplaceNames)
#include "tst_replacenames.moc"
