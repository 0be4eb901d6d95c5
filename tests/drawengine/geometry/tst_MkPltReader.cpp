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

// The .plt forms drawing programs write, each read as the same polylines as
// its one-command-per-line "PU x y;" equivalent.
class tst_MkPltReader : public QObject
{
    Q_OBJECT

private slots:
    void formsReadAsTheirEquivalent_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QByteArray>("equivalent");
        QTest::newRow("one command per line") << kOneCommandPerLine << kOneCommandPerLine;
        QTest::newRow("commas, one line")
                << QByteArray("IN;SP1;PU0,0;PD1000,0,1000,1000,0,1000,0,0;PU200,300;PD800,300;PU;SP0;")
                << kOneCommandPerLine;
        QTest::newRow("blanks, several pairs")
                << QByteArray("PU 0 0;PD 1000 0 1000 1000 0 1000 0 0;PU 200 300;PD 800 300;")
                << kOneCommandPerLine;
        QTest::newRow("commas and blanks, many lines, CRLF")
                << QByteArray("IN;\r\nSP1;\r\nPU0, 0;\r\nPD1000, 0, 1000, 1000;\r\nPD0,1000,0,0;\r\n"
                              "PU200,300;\r\nPD800,300;\r\nSP0;\r\n")
                << kOneCommandPerLine;
        QTest::newRow("PA, SP and a label between")
                << QByteArray("IN;PA;SP1;PU0,0;PD1000,0;LBa;PU9,9\x03PD1000,1000;PA;PD0,1000,0,0;\n"
                              "SP2;PU200,300;PD800,300;SP0;")
                << kOneCommandPerLine;
        QTest::newRow("commands without ';' end at the line end")
                << QByteArray("PU0 0\nPD1000 0 1000 1000\nPD0 1000 0 0\nPU200 300\nPD800 300\n")
                << kOneCommandPerLine;
        // Each point of a pen-up move starts a polyline of its own.
        QTest::newRow("several pairs after PU") << QByteArray("PU0,0,50,50;PD60,50;")
                                                << QByteArray("PU0 0;\nPU50 50;\nPD60 50;\n");
        QTest::newRow("decimals") << QByteArray("PU0.5,0;PD10.25,0;") << QByteArray("PU0.5 0;\nPD10.25 0;\n");
        QTest::newRow("a lone last coordinate is ignored") << QByteArray("PU0,0;PD5,5,7;")
                                                           << QByteArray("PU0 0;\nPD5 5;\n");
        QTest::newRow("a coordinate that is no number is 0") << QByteArray("PU0,0;PD5,x;")
                                                             << QByteArray("PU0 0;\nPD5 0;\n");
        QTest::newRow("lower case is not a pen move") << QByteArray("pu9,9;PU0,0;pd9,9;PD5,5;")
                                                      << QByteArray("PU0 0;\nPD5 5;\n");
    }

    void formsReadAsTheirEquivalent()
    {
        QFETCH(QByteArray, content);
        QFETCH(QByteArray, equivalent);
        const QList<QPolygonF> expected = polylines(equivalent);
        QVERIFY(!expected.isEmpty());
        QCOMPARE(polylines(content), expected);
    }

    void theOneCommandPerLineFormKeepsItsPolylines()
    {
        const QList<QPolygonF> read = polylines(kOneCommandPerLine);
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
        QTest::newRow("one point") << QByteArray("PU3,4;");
        QTest::newRow("binary") << QByteArray("\xff\xfe\x00\x01PQ\x00;;\x03", 10);
        QTest::newRow("a label to the end") << QByteArray("LBPU0,0;PD5,5;");
    }

    void contentWithoutStrokesIsEmpty()
    {
        QFETCH(QByteArray, content);
        QString error;
        QVERIFY(MkPltReader::parse(content, &error).isEmpty());
        QVERIFY(error.isEmpty());
    }

    void tooManyPointsAreRefused()
    {
        QByteArray content = "PU0,0;PD";
        content.reserve(MkPltReader::MaxPoints * 4 + 16);
        for (int i = 0; i < MkPltReader::MaxPoints; ++i)
            content += i % 2 ? "1,1," : "0,0,";
        QString error;
        QVERIFY(MkPltReader::parse(content, &error).isEmpty());
        QVERIFY(error.contains(QStringLiteral("too many points")));
    }
};

QTEST_APPLESS_MAIN(tst_MkPltReader)
#include "tst_MkPltReader.moc"
