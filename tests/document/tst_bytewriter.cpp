#include "document/UByteWriter.h"
#include "document/UWriteBehind.h"
#include "platform/UOrvaneError.h"

#include <QList>
#include <QTest>

#include <atomic>
#include <thread>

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

    // Writing behind the maker on a thread of its own: the sink gets every piece whole and in
    // order, although the maker overwrites its buffer as soon as a piece is handed on.
    void piecesWrittenBehindArriveWholeAndInOrder() {
        QList<QByteArray> received;
        QByteArray expected;
        {
            TWriteBehind writing([&](QByteArrayView piece) { received << piece.toByteArray(); });
            const TByteSink sink = writing.Sink();
            QByteArray buffer;
            for (int i = 0; i < 300; ++i) {
                buffer.fill(char('a' + i % 26), 1 + i * 37 % 5000);
                expected += buffer;
                sink(buffer);
            }
            writing.Finish();
            QCOMPARE(received.size(), 300);
        }
        QCOMPARE(received.join(), expected);
    }

    // A sink that fails (a full disk) stops the making: its error reaches the maker at the next
    // piece or at the end, and nothing after it reaches the sink.
    void aFailureOfTheSinkReachesTheMaker_data() {
        QTest::addColumn<int>("failingPiece");
        QTest::addColumn<int>("pieces");
        QTest::newRow("a piece in the middle") << 3 << 100;
        QTest::newRow("the last piece") << 9 << 10;
        QTest::newRow("the first piece") << 0 << 10;
    }
    void aFailureOfTheSinkReachesTheMaker() {
        QFETCH(int, failingPiece);
        QFETCH(int, pieces);
        int written = 0;
        bool afterFailure = false;
        int handedOn = 0;
        QString error;
        try {
            TWriteBehind writing([&](QByteArrayView) {
                if (written > failingPiece)
                    afterFailure = true;
                if (written++ == failingPiece)
                    throw EWriteError(QStringLiteral("disk full"));
            });
            const TByteSink sink = writing.Sink();
            for (; handedOn < pieces; ++handedOn)
                sink(QByteArrayView("piece"));
            writing.Finish();
        } catch (const EWriteError& e) {
            error = e.Message();
        }
        QCOMPARE(error, QStringLiteral("disk full"));
        QCOMPARE(written, failingPiece + 1);
        QVERIFY(!afterFailure);
        // A maker far from its end learns of it before the end, not only at Finish.
        if (pieces - failingPiece > 50)
            QVERIFY2(handedOn < pieces, qPrintable(QString::number(handedOn)));
    }

    // A maker that raises leaves the writing: once the writer is gone, no piece is still in the
    // sink, which may then close its file.
    void aMakerThatRaisesLeavesNoPieceInTheSink() {
        std::atomic<int> started = 0;
        std::atomic<int> ended = 0;
        try {
            TWriteBehind writing([&](QByteArrayView piece) {
                ++started;
                // Long enough that the maker raises while it runs.
                volatile quint64 sum = 0;
                for (int round = 0; round < 200; ++round)
                    for (const char ch : piece)
                        sum = sum + quint8(ch);
                ++ended;
            });
            const QByteArray piece(64 * 1024, 'x');
            writing.Sink()(piece);
            writing.Sink()(piece);
            while (started == 0)
                std::this_thread::yield();
            throw EWriteError(QStringLiteral("maker failed"));
        } catch (const EWriteError&) {
        }
        QVERIFY(started >= 1);
        QCOMPARE(ended.load(), started.load());
    }
};

QTEST_GUILESS_MAIN(TestByteWriter)
#include "tst_bytewriter.moc"
