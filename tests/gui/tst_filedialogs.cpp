#include "channels/UChannel.h"
#include "common/ChannelFixture.h"
#include "common/MainWindowFixture.h"
#include "document/UChannelDocument.h"
#include "document/UChannelTreeModel.h"
#include "document/UCsvExport.h"
#include "main/UMain.h"
#include "settings/USettings.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <memory>

using namespace Qt::StringLiterals;

// The commands that ask for a list to read, through the real file dialog: a name typed without
// an extension means the ".dat" list of that name, as it does when saving.
class TestFileDialogs : public QObject {
    Q_OBJECT

private:
    TMainWindowFixture F;

    QString Names() const {
        QString names;
        const TChannelTreeModel& tree = F.Tree();
        for (int row = 0; row < tree.TopCount(); ++row)
            names += tree.ChannelAt(row)->Name() + (tree.IsNodeChecked(row) ? u"*"_s : u""_s);
        return names;
    }

    // Types the name into the file dialog that opens next and presses Return, as a user does.
    // accepted: whether the dialog took the name; title, when given, gets its caption.
    [[nodiscard]] static std::unique_ptr<TModalRun>
    TypeInNextFileDialog(const QString& typed, bool& accepted, QString* title = nullptr) {
        return WhenModal([typed, &accepted, title](QWidget* w) {
            auto* dialog = qobject_cast<QFileDialog*>(w);
            QVERIFY(dialog);
            if (title)
                *title = dialog->windowTitle();
            auto* name = Child<QLineEdit>(dialog, "fileNameEdit");
            QVERIFY(name);
            name->setFocus();
            name->setText(typed);
            QTest::keyClick(dialog->windowHandle(), Qt::Key_Return);
            accepted = QTest::qWaitFor([dialog] { return !dialog->isVisible(); }, 3000);
            if (!accepted)
                dialog->reject();
        });
    }

private Q_SLOTS:
    void init() {
#ifdef Q_OS_WIN
        // The typing happens in the dialog's own widgets, which only Qt's dialog has.
        QSKIP("Windows shows its own file dialog, whose fields a test cannot reach (and Wine's "
              "crashes as it is made)");
#endif
        QVERIFY(F.Prepare({.Seam = false}));
        Settings().DefaultWorkFolder = F.Folder() + u'/';
        QVERIFY(
            WriteChannelFile(F.Path(u"base.dat"_s), {TChannelRecBuilder().Name(u"X"_s).Video()}));
        QVERIFY(
            WriteChannelFile(F.Path(u"work.dat"_s), {TChannelRecBuilder().Name(u"A"_s).Video(),
                                                     TChannelRecBuilder().Name(u"B"_s).Video()}));
        QVERIFY(F.Open());
        F->Document().LoadChannelList(F.Path(u"base.dat"_s));
    }
    void cleanup() {
        F.Cleanup();
    }

    void typedNameWithoutExtensionOpensTheDatList_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("names");
        QTest::newRow("Open...") << u"actFileOpen"_s << u"Open DVBViewer channel list"_s << u"AB"_s;
        QTest::newRow("Append as Checked...")
            << u"actAppendChecked"_s << u"Append DVBViewer channel list as Checked"_s << u"XA*B*"_s;
        QTest::newRow("Append as Unchecked...")
            << u"actAppendUnchecked"_s << u"Append DVBViewer channel list as Unchecked"_s
            << u"XAB"_s;
    }
    void typedNameWithoutExtensionOpensTheDatList() {
        QFETCH(QString, command);
        QFETCH(QString, title);
        QFETCH(QString, names);

        // A dialog that refuses the name answers with a box of its own; close any such box so
        // that the test ends either way.
        QTimer boxCloser;
        connect(&boxCloser, &QTimer::timeout, this, [] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                box->reject();
        });
        boxCloser.start(100);

        QString shownTitle;
        bool accepted = false;
        const auto modal = TypeInNextFileDialog(u"work"_s, accepted, &shownTitle);
        QVERIFY(F.Trigger(command, {.UpdateActionsFirst = true}));

        QCOMPARE(shownTitle, title);
        QVERIFY(accepted);
        QCOMPARE(Names(), names);
        if (command == u"actFileOpen"_s)
            QCOMPARE(F->Document().FileName(), F.Path(u"work.dat"_s));
    }

    // A receiver's list is named by its whole name, without a suffix: typed as it is, the
    // dialog must take that very file, not one with a suffix of the filter's added.
    void receiverListTypedByItsNameIsAppended_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("names");
        QTest::newRow("lamedb") << u"lamedb"_s
                                << QByteArray("eDVB services /4/\ntransponders\n"
                                              "00c00000:0437:0001\n"
                                              "\ts 11493750:22000000:1:4:192:2:0\n/\nend\n"
                                              "services\n283d:00c00000:0437:0001:1:0\n"
                                              "Erste\np:ARD,c:001396,c:011399\nend\n")
                                << u"XErste*"_s;
        QTest::newRow("channels.conf")
            << u"channels.conf"_s
            << QByteArray("Zweite;ZDF:11953:HC34M2S0:S19.2E:27500:110=2:120=deu:130:0:"
                          "28006:1:1079:0\n")
            << u"XZweite*"_s;
    }
    void receiverListTypedByItsNameIsAppended() {
        QFETCH(QString, file);
        QFETCH(QByteArray, content);
        QFETCH(QString, names);
        QFile list(F.Path(file));
        QVERIFY(list.open(QIODevice::WriteOnly));
        QCOMPARE(list.write(content), content.size());
        list.close();

        // The report of the import (or a refusal) is a box of its own.
        QStringList boxTexts;
        QTimer boxCloser;
        connect(&boxCloser, &QTimer::timeout, this, [&boxTexts] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                boxTexts << box->text();
                box->reject();
            }
        });
        boxCloser.start(100);

        bool accepted = false;
        const auto modal = TypeInNextFileDialog(file, accepted);
        QVERIFY(F.Trigger(u"actAppendReceiverList"_s, {.UpdateActionsFirst = true}));
        QVERIFY2(accepted, qPrintable(boxTexts.join(u" | "_s)));
        QCOMPARE(Names(), names);
    }

    // The export's table is a ".csv" file whatever the list files' suffix is, unless the user
    // typed a suffix of his own.
    void exportTypedWithoutSuffixWritesCsv_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::newRow("no suffix") << u"listing"_s << u"listing.csv"_s;
        QTest::newRow("a suffix of its own") << u"listing.txt"_s << u"listing.txt"_s;
    }
    void exportTypedWithoutSuffixWritesCsv() {
        QFETCH(QString, typed);
        QFETCH(QString, written);
        Settings().DoInfoFileSaved = false;
        bool accepted = false;
        const auto modal = TypeInNextFileDialog(typed, accepted);
        QVERIFY(F.Trigger(u"actExport"_s, {.UpdateActionsFirst = true}));
        QVERIFY(accepted);
        QFile file(F.Path(written));
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(F.Path(written)));
        QCOMPARE(file.readAll(), CsvExport::ChannelsAsCsv(F.Tree(), false));
        QVERIFY(!QFile::exists(F.Path(u"listing.dat"_s)));
    }
};

QTEST_MAIN(TestFileDialogs)
#include "tst_filedialogs.moc"
