/*
 * Checks MkFrameCutter, which takes the raw bytes a device source reads and returns each complete
 * frame found between a start and an end marker as text. A table of read sequences fixes the
 * framing rules. Then every two-point split of one stream, and a feed of one byte at a time, must
 * give the same frames, so what the cutter carries between feed calls is what is really tested.
 * Further cases cover markers of several bytes, the KeepLines mode, and the bound past which an
 * unended frame is dropped and counted by takeDroppedFrames.
 */
#include "MkFrameCutter.h"
#include "MkTextEncoding.h"

#include <QtTest>

// The frame cutter of the device sources: bytes in, whole frames out,
// however the bytes are split between reads.
namespace {
const QByteArray STX("\x02");
const QByteArray ETX("\x03");

// Feeds the reads in order to one cutter and joins the frames each call returns, so a marker or
// frame left open at the end of one read must be finished by the next.
QStringList feedAll(MkFrameCutter &cutter, const QList<QByteArray> &reads)
{
    QStringList frames;
    for (const QByteArray &read : reads)
        frames += cutter.feed(read);
    return frames;
}

} // namespace

class tst_MkFrameCutter : public QObject
{
    Q_OBJECT

private slots:
    void framesLieBetweenTheMarkers_data()
    {
        QTest::addColumn<QList<QByteArray>>("reads");
        QTest::addColumn<QStringList>("frames");
        QTest::newRow("one frame") << QList<QByteArray>{STX + "A.B" + ETX} << QStringList{"A.B"};
        QTest::newRow("bytes outside frames dropped")
            << QList<QByteArray>{"xx" + STX + "A" + ETX + "yy" + STX + "B" + ETX} << QStringList{"A", "B"};
        // The second start marker throws away the open frame's bytes, so "A" is lost and only "B"
        // comes out.
        QTest::newRow("new start replaces an unfinished frame")
            << QList<QByteArray>{STX + "A" + STX + "B" + ETX} << QStringList{"B"};
        QTest::newRow("end without start") << QList<QByteArray>{"A" + ETX} << QStringList{};
        // Adjacent markers still make a frame: one empty string comes out, not none.
        QTest::newRow("empty frame") << QList<QByteArray>{STX + ETX} << QStringList{""};
        QTest::newRow("start alone, then the rest")
            << QList<QByteArray>{STX, "AB" + ETX} << QStringList{"AB"};
        QTest::newRow("start at the end of a read")
            << QList<QByteArray>{"x" + STX, "A" + ETX} << QStringList{"A"};
        QTest::newRow("blank at the end of a read stays")
            << QList<QByteArray>{STX + "LOT ", "12" + ETX} << QStringList{"LOT 12"};
        // The blank ending the first read and the one starting the second both stay, giving two
        // blanks before the end marker.
        QTest::newRow("blanks and tabs kept as sent")
            << QList<QByteArray>{STX + "  A B ", " " + ETX, STX + "\tT\t" + ETX} << QStringList{"  A B  ", "\tT\t"};
        // Only the CR LF and the bare LF inside the frame go: "A " plus "  B" gives "A   B" with
        // three blanks; the blanks before the start marker and the " \n" after the end lie outside
        // any frame.
        QTest::newRow("line ends dropped, their blanks kept")
            << QList<QByteArray>{"  " + STX + "A \r\n  B\n" + ETX + " \n"} << QStringList{"A   B"};
        QTest::newRow("a carriage return alone is text")
            << QList<QByteArray>{STX + "A\rB" + ETX} << QStringList{"A\rB"};
        QTest::newRow("nothing but noise") << QList<QByteArray>{"noise", "more"} << QStringList{};
    }

    void framesLieBetweenTheMarkers()
    {
        QFETCH(QList<QByteArray>, reads);
        QFETCH(QStringList, frames);
        MkFrameCutter cutter;
        QCOMPARE(feedAll(cutter, reads), frames);
    }

    // Every frame arrives whole wherever the reads split the bytes: in a
    // marker, in a GBK character, between frames.
    void everySplitGivesTheSameFrames()
    {
        const QString chinese = QString::fromUtf8("批号形");
        // The Chinese text goes through MkTextEncoding::toLocal8Bit, so its characters take
        // several bytes each and some split points fall inside one of them.
        const QByteArray stream = "ab" + STX + "LOT " + MkTextEncoding::toLocal8Bit(chinese) + " 7" + ETX + "\r\n"
                                  + STX + "X" + ETX + STX + "<<" + ETX;
        const QStringList expected{QStringLiteral("LOT ") + chinese + QStringLiteral(" 7"), "X", "<<"};
        // Two split points with first <= second give three reads, any of which may be empty; a
        // stream of n bytes gives (n+1)(n+2)/2 runs.
        for (int first = 0; first <= stream.size(); ++first) {
            for (int second = first; second <= stream.size(); ++second) {
                MkFrameCutter cutter;
                const QStringList frames = feedAll(
                    cutter, {stream.left(first), stream.mid(first, second - first), stream.mid(second)});
                QVERIFY2(frames == expected, qPrintable(QStringLiteral("split at %1 and %2").arg(first).arg(second)));
            }
        }
        // And one byte at a time.
        MkFrameCutter cutter;
        QStringList frames;
        for (char byte : stream)
            frames += cutter.feed(QByteArray(1, byte));
        QCOMPARE(frames, expected);
    }

    void markersOfSeveralBytes()
    {
        MkFrameCutter cutter(QByteArray("<<"), QByteArray(">>"));
        // The first read ends with half a start marker and the third with half an end marker; the
        // "x" between frames is dropped.
        QCOMPARE(feedAll(cutter, {"<<A>><", "<B", "C>", ">x<<D>>"}), QStringList({"A", "BC", "D"}));
        // With an empty start marker no frame is ever opened, so even a full STX..ETX frame gives
        // nothing.
        MkFrameCutter none(QByteArray(), ETX);
        QCOMPARE(none.feed(STX + "A" + ETX), QStringList());
    }

    void datagramsKeepTheirLineEnds()
    {
        MkFrameCutter cutter(MkFrameCutter::KeepLines);
        // In KeepLines mode the CR LF and blanks inside the frame stay; the blank before the start
        // marker is still dropped.
        QCOMPARE(cutter.feed(" " + STX + " A \r\n B " + ETX), QStringList({" A \r\n B "}));
    }

    // A frame that never ends is dropped past the bound and counted; the
    // next start marker begins a frame again. A burst is counted whole.
    void endlessFramesAreDroppedAndCounted()
    {
        MkFrameCutter cutter;
        // Exactly maxFrameBytes after the start marker is still within the bound: the frame stays
        // open and nothing is counted.
        QCOMPARE(cutter.feed(STX + QByteArray(MkFrameCutter::maxFrameBytes, 'x')), QStringList());
        QVERIFY(cutter.inFrame());
        QCOMPARE(cutter.takeDroppedFrames(), 0);
        // The 200,000 further bytes pass the bound in several reads, yet the frame counts as one
        // drop, not one per read.
        for (int i = 0; i < 20; ++i)
            QCOMPARE(cutter.feed(QByteArray(10000, 'y')), QStringList());
        QVERIFY(!cutter.inFrame());
        QCOMPARE(cutter.takeDroppedFrames(), 1);
        // After the drop no frame is open, so this end marker closes nothing.
        QCOMPARE(cutter.feed("z" + ETX), QStringList());
        QCOMPARE(cutter.feed(STX + "ok" + ETX), QStringList({"ok"}));

        // The longest frame kept, in one read of ten million bytes.
        const QByteArray longest(MkFrameCutter::maxFrameBytes, 'w');
        // The ten million noise bytes lie outside any frame and do not count toward the bound, so
        // a frame of exactly maxFrameBytes is kept.
        QCOMPARE(cutter.feed(QByteArray(10000000, 'n') + STX + longest + ETX), QStringList({QString(longest)}));
        QCOMPARE(cutter.takeDroppedFrames(), 0);

        const QByteArray endless = STX + QByteArray(MkFrameCutter::maxFrameBytes + 100, 'x');
        // Each read opens a new frame and passes the bound within the same read, so each one
        // counts as one drop.
        for (int i = 0; i < 50; ++i)
            cutter.feed(endless);
        QCOMPARE(cutter.takeDroppedFrames(), 50);
        // takeDroppedFrames returns the count and resets it, so a second call gives 0.
        QCOMPARE(cutter.takeDroppedFrames(), 0);
    }
};

QTEST_GUILESS_MAIN(tst_MkFrameCutter)
#include "tst_MkFrameCutter.moc"
