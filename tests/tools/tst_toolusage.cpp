// The two tools a user may find beside the program: asked for help, each says how it is used
// and ends successfully, having written nothing.

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QString ToolPath(const QString& folder, const QString& name) {
    QString path = qEnvironmentVariable("ORVANE_BINARY_DIR") + u"/tools/"_s + folder + u'/' + name;
#ifdef Q_OS_WIN
    path += u".exe"_s;
#endif
    return path;
}

} // namespace

class TestToolUsage : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void helpPrintsUsageAndSucceeds_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("option");
        QTest::addColumn<QStringList>("mentions"); // what the usage must name
        const QString standin = ToolPath(u"viewer-standin"_s, u"orvane-viewer-standin"_s);
        const QString makeList = ToolPath(u"make-list"_s, u"orvane-make-list"_s);
        QTest::newRow("stand-in --help")
            << standin << u"--help"_s << QStringList{u"--data-folder"_s, u"--headless"_s};
        QTest::newRow("stand-in -h")
            << standin << u"-h"_s << QStringList{u"--data-folder"_s, u"--headless"_s};
        const QStringList makeListOptions{
            u"usage: orvane-make-list"_s, u"--out FILE"_s,       u"--channels N"_s, u"--seed S"_s,
            u"--with-deleted FILE"_s,     u"--iptv-clashing N"_s};
        QTest::newRow("list generator --help") << makeList << u"--help"_s << makeListOptions;
        QTest::newRow("list generator -h") << makeList << u"-h"_s << makeListOptions;
    }
    void helpPrintsUsageAndSucceeds() {
        QFETCH(QString, program);
        QFETCH(QString, option);
        QFETCH(QStringList, mentions);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QProcess tool;
        tool.setWorkingDirectory(dir.path());
        tool.start(program, {option});
        QVERIFY2(tool.waitForFinished(30000), qPrintable(program));
        const QString out = QString::fromLocal8Bit(tool.readAllStandardOutput());
        QCOMPARE(tool.exitStatus(), QProcess::NormalExit);
        QCOMPARE(tool.exitCode(), 0);
        for (const QString& mention : mentions)
            QVERIFY2(out.contains(mention), qPrintable(mention + u" missing from:\n"_s + out));
        QVERIFY(QDir(dir.path()).isEmpty());
    }

    // A wrong option is still an error: the usage goes to the error output, and the exit code
    // says so.
    void unknownOptionFails() {
        QProcess tool;
        tool.start(ToolPath(u"make-list"_s, u"orvane-make-list"_s), {u"--colour"_s});
        QVERIFY(tool.waitForFinished(30000));
        QCOMPARE(tool.exitCode(), 2);
        QVERIFY(QString::fromLocal8Bit(tool.readAllStandardError()).contains(u"usage:"_s));
    }
};

QTEST_GUILESS_MAIN(TestToolUsage)
#include "tst_toolusage.moc"
