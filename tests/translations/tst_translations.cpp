/*
 * Checks the German translation file in two ways. ReadTs turns lupdate's XML into TMessage
 * records, and both checks use them. Faults flags a message in any of these cases: it carries a
 * type, its translation is empty, its placeholders differ as sorted lists, its accelerator marks
 * differ in number, or its counts of '|' or tab differ. Keys reduces the messages to context and
 * source, so the file can be compared with what lupdate extracts from the sources. faultsAreFound
 * runs Faults on one-message documents built by Ts, and the other two tests read the real file
 * under ORVANE_SOURCE_DIR.
 */
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Context is copied from the last <name> element read before the message started.
struct TMessage {
    QString Context;
    QString Source;
    QString Translation;
    // Empty for a finished translation; "unfinished", "obsolete" or "vanished" otherwise.
    QString Type;
};

// The text of the current element up to its end; lupdate writes a carriage return, which XML
// cannot hold as it is, as <byte value="xd"/>.
QString ElementText(QXmlStreamReader& xml) {
    QString text;
    // Only an end element with the opening element's own name stops the loop, so a nested <byte/>
    // end element does not cut the text short.
    const QString name = xml.name().toString();
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isCharacters())
            text += xml.text();
        else if (xml.isStartElement() && xml.name() == u"byte")
            text += QChar(xml.attributes().value(u"value"_s).toString().toUShort(nullptr, 16));
        else if (xml.isEndElement() && xml.name() == name)
            break;
    }
    return text;
}

// The context persists across messages until the next <name>. A message is reset at its start tag
// and appended at its end tag, so a message without <translation> keeps an empty Type and
// Translation.
QList<TMessage> ReadTs(const QByteArray& bytes) {
    QList<TMessage> messages;
    QXmlStreamReader xml(bytes);
    QString context;
    TMessage message;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == u"name") {
                context = ElementText(xml);
            } else if (xml.name() == u"message") {
                message = TMessage{context, {}, {}, {}};
            } else if (xml.name() == u"source") {
                message.Source = ElementText(xml);
            } else if (xml.name() == u"translation") {
                message.Type = xml.attributes().value(u"type"_s).toString();
                message.Translation = ElementText(xml);
            }
        } else if (xml.isEndElement() && xml.name() == u"message") {
            messages << message;
        }
    }
    // On malformed XML only a warning is printed, and the messages completed before the error are
    // still returned.
    if (xml.hasError())
        qWarning("%s", qPrintable(xml.errorString()));
    return messages;
}

// The placeholders of a text, sorted: "%1 of %2, %1" gives %1 %1 %2.
QStringList Placeholders(const QString& text) {
    // Static, so the pattern is compiled once for all calls; "%L1" and "%1" count as different
    // placeholders.
    static const QRegularExpression pattern(u"%L?\\d+"_s);
    QStringList found;
    for (const QRegularExpressionMatch& match : pattern.globalMatch(text))
        found << match.captured();
    // Sorting ignores reordering in the translation but keeps repeats, so "%1 or %1" against "%1"
    // still differs.
    std::sort(found.begin(), found.end());
    return found;
}

// Accelerator marks: an ampersand that is not part of a doubled one.
int Accelerators(const QString& text) {
    int count = 0;
    // For "A && B" the first ampersand sees its twin, both are skipped and the count is 0; for
    // "&&&Save" the pair is skipped and the third ampersand counts, giving 1.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'&')
            continue;
        if (i + 1 < text.size() && text[i + 1] == u'&') {
            ++i;
            continue;
        }
        ++count;
    }
    return count;
}

// What is wrong with each translation, one line each.
QStringList Faults(const QList<TMessage>& messages) {
    QStringList faults;
    for (const TMessage& m : messages) {
        // Every fault starts with this prefix, which is why faultsAreFound matches with endsWith.
        const QString where = m.Context + u": \""_s + m.Source + u"\": "_s;
        // A typed translation yields exactly one fault and skips the content checks, so an
        // unfinished text with a lost placeholder is reported once.
        if (!m.Type.isEmpty()) {
            faults << where + m.Type;
            continue;
        }
        // An empty source with an empty translation is not a fault.
        if (m.Translation.isEmpty() && !m.Source.isEmpty())
            faults << where + u"no translation"_s;
        if (Placeholders(m.Source) != Placeholders(m.Translation))
            faults << where + u"placeholders "_s + Placeholders(m.Source).join(u' ') +
                          u" became "_s + Placeholders(m.Translation).join(u' ');
        if (Accelerators(m.Source) != Accelerators(m.Translation))
            faults << where + u"accelerators %1 became %2"_s.arg(Accelerators(m.Source))
                                  .arg(Accelerators(m.Translation));
        // A hint is "tool tip|status text", a menu caption may carry its keys after a tab.
        for (QChar kept : {u'|', u'\t'}) {
            if (m.Source.count(kept) != m.Translation.count(kept))
                faults << where + u"the count of '%1' changed"_s.arg(kept);
        }
    }
    return faults;
}

// Wraps message fragments in a complete document with one context named "T", so each test row
// states only its messages.
QByteArray Ts(const QByteArray& messages) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n"
           "<TS version=\"2.1\" language=\"de_DE\">\n<context>\n<name>T</name>\n" +
           messages + "</context>\n</TS>\n";
}

QString SourceFolder() {
    return qEnvironmentVariable("ORVANE_SOURCE_DIR");
}

// Translation and type are left out of the key, so only texts added to or removed from the code
// show up as differences.
QSet<QString> Keys(const QList<TMessage>& messages) {
    QSet<QString> keys;
    for (const TMessage& m : messages)
        keys << m.Context + u" | "_s + m.Source;
    return keys;
}

} // namespace

class TestTranslations : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void faultsAreFound_data() {
        QTest::addColumn<QByteArray>("ts");
        QTest::addColumn<QString>("fault");
        QTest::newRow("finished") << Ts("<message><source>Save %1</source>"
                                        "<translation>%1 speichern</translation></message>")
                                  << QString();
        QTest::newRow("carriage return and repeated placeholder")
            << Ts("<message><source>%1<byte value=\"xd\"/>\nof %1</source>"
                  "<translation>%1<byte value=\"xd\"/>\nvon %1</translation></message>")
            << QString();
        QTest::newRow("unfinished")
            << Ts("<message><source>Save</source><translation type=\"unfinished\">Speichern"
                  "</translation></message>")
            << u"unfinished"_s;
        QTest::newRow("vanished") << Ts("<message><source>Save</source><translation "
                                        "type=\"vanished\">Speichern</translation></message>")
                                  << u"vanished"_s;
        QTest::newRow("obsolete") << Ts("<message><source>Save</source><translation "
                                        "type=\"obsolete\">Speichern</translation></message>")
                                  << u"obsolete"_s;
        QTest::newRow("empty") << Ts("<message><source>Save</source><translation></translation>"
                                     "</message>")
                               << u"no translation"_s;
        QTest::newRow("placeholder dropped")
            << Ts("<message><source>%1 of %2</source><translation>%1</translation></message>")
            << u"placeholders %1 %2 became %1"_s;
        QTest::newRow("placeholder added")
            << Ts("<message><source>%1</source><translation>%1 %2</translation></message>")
            << u"placeholders %1 became %1 %2"_s;
        QTest::newRow("placeholder once instead of twice")
            << Ts("<message><source>%1 or %1</source><translation>%1</translation></message>")
            << u"placeholders %1 %1 became %1"_s;
        QTest::newRow("accelerator lost")
            << Ts("<message><source>&amp;Save</source><translation>Speichern</translation>"
                  "</message>")
            << u"accelerators 1 became 0"_s;
        QTest::newRow("accelerator added")
            << Ts("<message><source>Save</source><translation>&amp;Speichern</translation>"
                  "</message>")
            << u"accelerators 0 became 1"_s;
        QTest::newRow("literal ampersand is no accelerator")
            << Ts("<message><source>A &amp;&amp; B</source><translation>A und B</translation>"
                  "</message>")
            << QString();
        QTest::newRow("hint lost its status text")
            << Ts("<message><source>Exit|Quits</source><translation>Beenden</translation>"
                  "</message>")
            << u"the count of '|' changed"_s;
    }
    void faultsAreFound() {
        QFETCH(QByteArray, ts);
        QFETCH(QString, fault);
        const QList<TMessage> messages = ReadTs(ts);
        // Each row holds exactly one message, so a parse that drops or splits it fails here rather
        // than in the fault check.
        QCOMPARE(messages.size(), 1);
        const QStringList faults = Faults(messages);
        if (fault.isEmpty()) {
            QCOMPARE(faults, QStringList());
        } else {
            QCOMPARE(faults.size(), 1);
            // With the row from "unfinished", the fault reads T: "Save": unfinished, which ends
            // with the expected text.
            QVERIFY2(faults.front().endsWith(fault), qPrintable(faults.front()));
        }
    }

    void everyGermanTextIsTranslated() {
        QFile file(SourceFolder() + u"/translations/orvane_de.ts"_s);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
        const QList<TMessage> messages = ReadTs(file.readAll());
        // A lower bound on the count, so reading a wrong or truncated file, which would give no
        // faults, does not pass.
        QVERIFY(messages.size() > 300);
        const QStringList faults = Faults(messages);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }

    // lupdate over the code, into a copy, must find exactly the texts the file holds: a new
    // text of the code would come in unfinished, a text the code lost would go.
    void tsFileHoldsExactlyTheTextsOfTheCode() {
        // lupdate rewrites its -ts file in place, so it runs on a copy and the tracked file stays
        // untouched.
        QTemporaryDir scratch;
        QVERIFY(scratch.isValid());
        const QString original = SourceFolder() + u"/translations/orvane_de.ts"_s;
        const QString copy = scratch.filePath(u"orvane_de.ts"_s);
        QVERIFY(QFile::copy(original, copy));
        QProcess lupdate;
        // Both outputs go to one channel, so on failure readAll shows lupdate's errors too.
        lupdate.setProcessChannelMode(QProcess::MergedChannels);
        // -no-obsolete drops texts the code no longer has from the copy, which is what makes "gone
        // from the code" detectable.
        lupdate.start(QStringLiteral(ORVANE_LUPDATE),
                      {u"-silent"_s, u"-locations"_s, u"none"_s, u"-no-obsolete"_s,
                       u"-no-ui-lines"_s, SourceFolder() + u"/src"_s, u"-ts"_s, copy});
        QVERIFY(lupdate.waitForFinished(120000));
        QVERIFY2(lupdate.exitCode() == 0, lupdate.readAll().constData());

        QFile before(original);
        QFile after(copy);
        QVERIFY(before.open(QIODevice::ReadOnly) && after.open(QIODevice::ReadOnly));
        // before is the file as tracked and after is lupdate's result; the two set differences
        // give texts added and removed.
        const QSet<QString> inFile = Keys(ReadTs(before.readAll()));
        const QSet<QString> inCode = Keys(ReadTs(after.readAll()));
        QStringList differences;
        for (const QString& key : inCode - inFile)
            differences << u"new in the code: "_s + key;
        for (const QString& key : inFile - inCode)
            differences << u"gone from the code: "_s + key;
        // Sorted so the failure message is stable from run to run.
        differences.sort();
        QVERIFY2(differences.isEmpty(),
                 qPrintable(u"run: cmake --build <build> --target update_translations\n"_s +
                            differences.join(u'\n')));
    }
};

QTEST_GUILESS_MAIN(TestTranslations)
#include "tst_translations.moc"
