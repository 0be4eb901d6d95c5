/*
 * Tests MkPltReader::parse, which reads HP-GL plot content into a path that the helper splits into
 * one polygon per subpath, so results compare as point lists. Data rows check that many written
 * forms read the same as a one-command-per-line reference, and that content without strokes gives
 * an empty result and no error. Other rows check that unsupported or broken content gives an empty
 * result with an error whose ending is checked. A last case builds a pen-down command with more
 * points than MaxPoints.
 */
#include "MkPltReader.h"

#include <QtTest>

namespace {

QList<QPolygonF> polylines(const QByteArray &content)
{
    return MkPltReader::parse(content).toSubpathPolygons();
}

// A square and a stroke, one command per line in the "PU x y;" form.
const QByteArray kOneCommandPerLine = "PU0 0;\nPD1000 0;\nPD1000 1000;\nPD0 1000;\nPD0 0;\n"
                                      "PU200 300;\nPD800 300;\n";

} // namespace

// The .plt forms drawing programs and plotter drivers write, each read as
// the same polylines as its one-command-per-line "PU x y;" equivalent.
class tst_MkPltReader : public QObject
{
    Q_OBJECT

private slots:
    void formsReadAsTheirEquivalent_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QByteArray>("equivalent");
        // Comparing the reference with itself, together with the non-empty check below, tests the
        // reference's own reading too.
        QTest::newRow("one command per line") << kOneCommandPerLine << kOneCommandPerLine;
        // IN and SP draw nothing, and one PD with several pairs continues a single polyline.
        QTest::newRow("commas, one line")
                << QByteArray("IN;SP1;PU0,0;PD1000,0,1000,1000,0,1000,0,0;PU200,300;PD800,300;PU;SP0;")
                << kOneCommandPerLine;
        QTest::newRow("blanks, several pairs")
                << QByteArray("PU 0 0;PD 1000 0 1000 1000 0 1000 0 0;PU 200 300;PD 800 300;")
                << kOneCommandPerLine;
        // A polyline split across two PD commands still reads as one.
        QTest::newRow("commas and blanks, many lines, CRLF")
                << QByteArray("IN;\r\nSP1;\r\nPU0, 0;\r\nPD1000, 0, 1000, 1000;\r\nPD0,1000,0,0;\r\n"
                              "PU200,300;\r\nPD800,300;\r\nSP0;\r\n")
                << kOneCommandPerLine;
        // Bare PA and LT, as well as VS and PW, pass without drawing, and the quoted CO comment is
        // skipped whole, its semicolon and PD9,9 included.
        QTest::newRow("PA, SP and settings between")
                << QByteArray("IN;PA;SP1;VS32,1;PU0,0;PD1000,0;LT;PW0.35;PD1000,1000;PA;PD0,1000,0,0;\n"
                              "SP2;CO\"a comment; with PD9,9\";PU200,300;PD800,300;SP0;")
                << kOneCommandPerLine;
        QTest::newRow("commands without ';' end at the line end")
                << QByteArray("PU0 0\nPD1000 0 1000 1000\nPD0 1000 0 0\nPU200 300\nPD800 300\n")
                << kOneCommandPerLine;
        // Command letters alone end the previous command's coordinates.
        QTest::newRow("commands without ';' end at the next command")
                << QByteArray("PU0,0PD1000,0,1000,1000,0,1000,0,0PU200,300PD800,300") << kOneCommandPerLine;
        // Pen-up moves draw nothing: the pen goes down at the last of them.
        QTest::newRow("several pairs after PU") << QByteArray("PU0,0,50,50;PD60,50;")
                                                << QByteArray("PU50 50;\nPD60 50;\n");
        QTest::newRow("decimals") << QByteArray("PU0.5,0;PD10.25,0;") << QByteArray("PU0.5 0;\nPD10.25 0;\n");
        // The odd trailing coordinate, 7, has no partner and is dropped.
        QTest::newRow("a lone last coordinate is ignored") << QByteArray("PU0,0;PD5,5,7;")
                                                           << QByteArray("PU0 0;\nPD5 5;\n");
        // "5-5+7-9" reads as the pairs (5, -5) and (7, -9).
        QTest::newRow("signs separate coordinates") << QByteArray("PU0,0;PD5-5+7-9;")
                                                    << QByteArray("PU0 0;\nPD5 -5;\nPD7 -9;\n");
        QTest::newRow("lower case") << QByteArray("in;sp1;pu0,0;pd1000,0,1000,1000,0,1000,0,0;pu200,300;pd800,300;")
                                    << kOneCommandPerLine;
        // The square and the stroke in relative coordinates.
        QTest::newRow("relative") << QByteArray("IN;SP1;PU0,0;PR;PD1000,0,0,1000,-1000,0,0,-1000;PU200,300;"
                                                "PD600,0;PU;")
                                  << kOneCommandPerLine;
        // PR with coordinates moves the pen up, since nothing has put it down yet, and each later
        // offset adds to the last point, so PU200,300 from (0, 0) and then PD600,0 reach (800,
        // 300).
        QTest::newRow("relative pen moves with their coordinates")
                << QByteArray("PR0,0;PD1000,0;PD0,1000;PD-1000,0;PD0,-1000;PU200,300;PD600,0;") << kOneCommandPerLine;
        // PA and PR move with the pen as PU or PD left it, as drivers write.
        QTest::newRow("PA and PR after PD and PU")
                << QByteArray("PU;PA0,0;PD;PA1000,0;PR0,1000;PA0,1000,0,0;PU;PR200,300;PD;PR600,0;PU;")
                << kOneCommandPerLine;
        // After PR and a pen-up move to 55,55, IN restores absolute coordinates with the pen at
        // the origin, so the square starts at (0, 0).
        QTest::newRow("IN returns to absolute coordinates at the origin")
                << QByteArray("PR;PU55,55;IN;PD1000,0,1000,1000,0,1000,0,0;PU200,300;PD800,300;")
                << kOneCommandPerLine;
        // The PJL header and escape sequences around the plot are passed over, along with RO0,
        // bare IP and bare SC.
        QTest::newRow("a driver's wrapping")
                << QByteArray("\x1b%-12345X@PJL ENTER LANGUAGE=HPGL2\r\n\x1b" "E\x1b%0BIN;RO0;IP;SC;"
                              "PU0,0;PD1000,0,1000,1000,0,1000,0,0;PU200,300;PD800,300;\x1b%0A\x1b" "E\x1b%-12345X")
                << kOneCommandPerLine;
    }

    void formsReadAsTheirEquivalent()
    {
        QFETCH(QByteArray, content);
        QFETCH(QByteArray, equivalent);
        // Reads the reference side, and the check below keeps two empty results from matching
        // trivially.
        const QList<QPolygonF> expected = polylines(equivalent);
        QVERIFY(!expected.isEmpty());
        QCOMPARE(polylines(content), expected);
    }

    void theOneCommandPerLineFormKeepsItsPolylines()
    {
        const QList<QPolygonF> read = polylines(kOneCommandPerLine);
        // The square's five points close it back at its start, and the stroke forms a second
        // polyline.
        QCOMPARE(read.size(), 2);
        QCOMPARE(read.at(0), QPolygonF(QVector<QPointF>{ { 0, 0 }, { 1000, 0 }, { 1000, 1000 }, { 0, 1000 }, { 0, 0 } }));
        QCOMPARE(read.at(1), QPolygonF(QVector<QPointF>{ { 200, 300 }, { 800, 300 } }));
    }

    void contentWithoutStrokesIsEmpty_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("nothing") << QByteArray();
        QTest::newRow("set-up commands only") << QByteArray("IN;SP1;PA;SP0;");
        QTest::newRow("pen moves without coordinates") << QByteArray("PU;PD;\nPU;\n");
        // A single pen-up point draws nothing.
        QTest::newRow("one point") << QByteArray("PU3,4;");
        QTest::newRow("pen-up moves only") << QByteArray("PU0,0,100,100;PR;PU5,5;PA;PU3,4;");
        // PD without coordinates puts the pen down but moves nowhere, so nothing is drawn.
        QTest::newRow("pen down without a move") << QByteArray("PU3,4;PD;PU;");
    }

    void contentWithoutStrokesIsEmpty()
    {
        QFETCH(QByteArray, content);
        QString error;
        // An empty result with an empty error tells this case apart from a refused file.
        QVERIFY(MkPltReader::parse(content, &error).isEmpty());
        QVERIFY(error.isEmpty());
    }

    // A file is refused in words (words: how the message ends), naming
    // what the reader does not follow, each once, rather than drawn other
    // than it means.
    void refusedInWords_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("words");
        const QString notFollowed = QStringLiteral("commands this reader does not follow: ");
        // Unsupported commands are named in the order they are met and joined by ", ".
        QTest::newRow("circle and arc") << QByteArray("IN;PU0,0;PD100,0;CI50;PU;AA0,0,90;")
                                        << notFollowed + "CI, AA";
        // Label text runs to the 0x03 terminator, so PU9,9 inside it is not read, and lower-case
        // lb counts as the same LB.
        QTest::newRow("a label, named once") << QByteArray("PU0,0;PD5,5;LBtext\x03PU9,9;lbmore\x03")
                                             << notFollowed + "LB";
        // DT sets * as the label terminator, so the semicolon in "a;b" stays inside the label.
        QTest::newRow("a label with its own terminator") << QByteArray("DT*;PU0,0;PD5,5;LBa;b*PD9,9;")
                                                         << notFollowed + "LB";
        // Bare LT passes, as in the rows above, but LT with a pattern is refused.
        QTest::newRow("a dashed line type") << QByteArray("LT;PU0,0;PD5,5;LT2,4;PD9,9;") << notFollowed + "LT";
        // Bare SC and RO0 pass, while SC with a scale and RO90 are refused, and each name appears
        // once.
        QTest::newRow("scaling, rotation, window, symbols")
                << QByteArray("SC;RO0;PU0,0;SC0,100,0,100;RO90;IW0,0,10,10;SM*;PD5,5;SM;")
                << notFollowed + "SC, RO, IW, SM";
        QTest::newRow("encoded polylines") << QByteArray("PU0,0;PD5,5;PE<=_a?ABC;") << notFollowed + "PE";
        QTest::newRow("an unknown command") << QByteArray("PU0,0;PD5,5;ZZ1;") << notFollowed + "ZZ";
        // Positions count from 1: the stray "10,10" starts at index 12 and is reported as byte 13.
        QTest::newRow("text that is no command") << QByteArray("PU0,0;PD5,5;10,10;")
                                                 << QStringLiteral("no plotter command (at byte 13)");
        // The explicit length 10 keeps the embedded zero bytes in the array.
        QTest::newRow("binary") << QByteArray("\xff\xfe\x00\x01PQ\x00;;\x03", 10)
                                << QStringLiteral("no plotter command (at byte 1)");
        // An escape sequence at the very start is refused as a printer code, unlike the wrapping
        // accepted above.
        QTest::newRow("a printer control code") << QByteArray("\x1b*r1APU0,0;PD5,5;")
                                                << QStringLiteral("printer control code (at byte 1)");
        QTest::newRow("a coordinate that is no number") << QByteArray("PU0,0;PD5,#;")
                                                        << QStringLiteral("a coordinate of PD in the .plt file is "
                                                                          "not a number: #");
        QTest::newRow("two decimal points") << QByteArray("PU0,0;pd5.1.2,3;")
                                            << QStringLiteral("a coordinate of PD in the .plt file is not a "
                                                              "number: 5.1.2");
        // In relative mode each 1e9 step adds to the last point, and the move is refused as out of
        // range.
        QTest::newRow("beyond the plotter's range") << QByteArray("PU0,0;PR;PD1000000000,0,1000000000,0;")
                                                    << QStringLiteral("PD in the .plt file moves beyond the "
                                                                      "plotter's range");
    }

    void refusedInWords()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, words);
        QString error;
        QVERIFY(MkPltReader::parse(content, &error).isEmpty());
        // The message may carry text in front, so only its ending is checked, and QVERIFY2 prints
        // the message when the check fails.
        QVERIFY2(error.endsWith(words), qPrintable(error));
    }

    void tooManyPointsAreRefused()
    {
        // With the loop below there are MaxPoints + 1 pairs after PD plus the PU point, two more
        // than MaxPoints, and the pairs alternate so neighbouring points differ.
        QByteArray content = "PU0,0;PD";
        // Reserves four bytes per pair plus room for the prefix.
        content.reserve(MkPltReader::MaxPoints * 4 + 20);
        for (int i = 0; i <= MkPltReader::MaxPoints; ++i)
            content += i % 2 ? "1,1," : "0,0,";
        QString error;
        QVERIFY(MkPltReader::parse(content, &error).isEmpty());
        QVERIFY(error.contains(QStringLiteral("too many points")));
    }
};

QTEST_APPLESS_MAIN(tst_MkPltReader)
#include "tst_MkPltReader.moc"
