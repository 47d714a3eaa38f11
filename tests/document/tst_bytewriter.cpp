#include "document/UByteWriter.h"

#include <QList>
#include <QTest>

// The byte writer hands its bytes on in pieces, only where its user lets a piece end, and
// reuses its buffer: the pieces together must be every byte written, in order, with what was
// taken back left out, however the items fall against the pieces and the buffer.
class TestByteWriter : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void piecesEndOnlyBetweenItemsAndTogetherAreEveryByte_data() {
        QTest::addColumn<qsizetype>("pieceSize");
        QTest::addColumn<QList<int>>("itemSizes"); // negative: written, then taken back
        QTest::newRow("items smaller than a piece") << qsizetype(16) << QList<int>{5, 7, 3, 9, 1};
        QTest::newRow("items larger than the buffer")
            << qsizetype(16) << QList<int>{3, 40, 2, 100, 17};
        QTest::newRow("items taken back") << qsizetype(16) << QList<int>{6, -9, 12, -30, 4, -2};
        QTest::newRow("nothing written") << qsizetype(16) << QList<int>{};
        QTest::newRow("one large piece") << qsizetype(1000) << QList<int>{5, 7, -3, 9};
    }
    void piecesEndOnlyBetweenItemsAndTogetherAreEveryByte() {
        QFETCH(qsizetype, pieceSize);
        QFETCH(QList<int>, itemSizes);
        QList<QByteArray> pieces;
        QList<qsizetype> itemEnds{0}; // where an item ends in the bytes kept
        QByteArray expected;
        TByteWriter out([&](QByteArrayView piece) { pieces << piece.toByteArray(); }, pieceSize);
        for (int i = 0; i < itemSizes.size(); ++i) {
            out.PassOnWhenFull();
            const qsizetype mark = out.Mark();
            QByteArray item;
            for (int k = 0; k < qAbs(itemSizes[i]); ++k)
                item += char('a' + (i + k) % 26);
            // Written in parts of every kind.
            out.Put(item.left(1));
            out.Put(item.mid(1, 4));
            for (const char ch : item.mid(5))
                out.Put(ch);
            if (itemSizes[i] < 0) {
                out.Truncate(mark);
                continue;
            }
            expected += item;
            itemEnds << expected.size();
        }
        out.Finish();

        QCOMPARE(pieces.join(), expected);
        qsizetype at = 0;
        for (int p = 0; p < pieces.size(); ++p) {
            QVERIFY(!pieces[p].isEmpty());
            at += pieces[p].size();
            QVERIFY2(itemEnds.contains(at), qPrintable(QString::number(p)));
            if (p + 1 < pieces.size())
                QVERIFY(pieces[p].size() >= pieceSize);
        }
    }
};

QTEST_GUILESS_MAIN(TestByteWriter)
#include "tst_bytewriter.moc"
