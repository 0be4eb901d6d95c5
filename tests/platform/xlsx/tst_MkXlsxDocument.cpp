#include "MkXlsxDocument.h"

#include <quazip.h>
#include <quazipfile.h>

#include <QBuffer>
#include <QFile>
#include <QMap>
#include <QtTest>

// The workbook reader on the spreadsheet fixtures of the file-source tests
// and on packages put together here.
namespace {
const QString kFixtures = QStringLiteral(MK_SOURCE_DIR "/tests/markdata/data/");

using Parts = QMap<QString, QByteArray>;

Parts partsOf(const QString &path)
{
    Parts parts;
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdUnzip))
        return parts;
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        QuaZipFile file(&zip);
        if (file.open(QIODevice::ReadOnly))
            parts.insert(zip.getCurrentFileName(), file.readAll());
    }
    return parts;
}

QByteArray packageOf(const Parts &parts)
{
    QBuffer buffer;
    {
        QuaZip zip(&buffer);
        zip.open(QuaZip::mdCreate);
        for (auto it = parts.cbegin(); it != parts.cend(); ++it) {
            QuaZipFile file(&zip);
            file.open(QIODevice::WriteOnly, QuaZipNewInfo(it.key()));
            file.write(it.value());
            file.close();
        }
        zip.close();
    }
    return buffer.data();
}

MkXlsxDocument documentOf(QByteArray bytes)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return MkXlsxDocument(&buffer);
}

const char *const kSheetB = "xl/worksheets/b.xml";
} // namespace

class tst_MkXlsxDocument : public QObject
{
    Q_OBJECT

private slots:
    void sheetsComeInWorkbookOrderWithTheirCells()
    {
        QFile file(kFixtures + QStringLiteral("handmade.xlsx"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const MkXlsxDocument document(&file);
        QVERIFY(document.isLoaded());
        QCOMPARE(document.sheetNames(), QStringList({"Second", "First"}));
        QVERIFY(!document.sheet(QStringLiteral("Third")));

        const MkXlsxWorksheet *sheet = document.sheet(QStringLiteral("Second"));
        QVERIFY(sheet);
        QCOMPARE(sheet->lastRow(), 4);
        QCOMPARE(sheet->lastColumn(), 5);
        QCOMPARE(sheet->read(1, 1), QVariant(QStringLiteral("inline")));
        QCOMPARE(sheet->read(1, 2), QVariant(QStringLiteral("rich text"))); // runs joined, phonetic left out
        QCOMPARE(sheet->read(1, 3), QVariant(3.0));
        QCOMPARE(sheet->read(1, 3).toString(), QStringLiteral("3"));
        QCOMPARE(sheet->read(2, 1), QVariant(QStringLiteral("formula")));
        QCOMPARE(sheet->read(2, 2), QVariant(true));
        QCOMPARE(sheet->read(2, 5).toString(), QStringLiteral("0.25"));
        QCOMPARE(sheet->read(4, 2), QVariant(QStringLiteral("plain")));
        QCOMPARE(sheet->read(4, 3), QVariant(QStringLiteral("ab"))); // follows B4
        QVERIFY(!sheet->hasCell(3, 1));
        QVERIFY(!sheet->read(3, 1).isValid());
        QCOMPARE(document.sheet(QStringLiteral("First"))->read(1, 1), QVariant(QStringLiteral("first")));
    }

    void workbookFromARealWriterReads()
    {
        QFile file(kFixtures + QStringLiteral("sources.xlsx"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const MkXlsxDocument document(&file);
        QVERIFY(document.isLoaded());
        QCOMPARE(document.sheetNames(), QStringList({"Parts", "Lots"}));
        const MkXlsxWorksheet *parts = document.sheet(QStringLiteral("Parts"));
        QCOMPARE(parts->lastRow(), 11);
        QCOMPARE(parts->lastColumn(), 4);
        QCOMPARE(parts->read(2, 3).toString(), QStringLiteral("0.1"));
        QCOMPARE(parts->read(11, 1).toString(), QStringLiteral("S010"));
        QCOMPARE(parts->read(2, 4).toString(), QString::fromUtf8("零件1"));
        QVERIFY(!parts->hasCell(6, 4));
    }

    void damagedWorkbooksAreNotOpened_data()
    {
        QTest::addColumn<QByteArray>("package");
        const Parts good = partsOf(kFixtures + QStringLiteral("handmade.xlsx"));
        QVERIFY(good.contains(kSheetB));
        QVERIFY(documentOf(packageOf(good)).isLoaded());

        QTest::newRow("not a zip") << QByteArray("PK\x03\x04 and nothing else");
        QByteArray truncated = packageOf(good);
        truncated.chop(40);
        QTest::newRow("zip cut short") << truncated;
        Parts missing = good;
        missing.remove(QStringLiteral("xl/workbook.xml"));
        QTest::newRow("workbook part missing") << packageOf(missing);
        Parts noSheet = good;
        noSheet.remove(kSheetB);
        QTest::newRow("sheet part missing") << packageOf(noSheet);
        Parts malformed = good;
        malformed[kSheetB].chop(30);
        QTest::newRow("malformed XML") << packageOf(malformed);
        Parts index = good;
        index[kSheetB].replace("<c r=\"B4\" t=\"s\"><v>0</v>", "<c r=\"B4\" t=\"s\"><v>7</v>");
        QTest::newRow("shared string out of range") << packageOf(index);
        Parts reference = good;
        reference[kSheetB].replace("r=\"E2\"", "r=\"XFE2\"");
        QTest::newRow("cell beyond the last column") << packageOf(reference);
        Parts huge = good;
        huge[kSheetB] = QByteArray(int(MkXlsxDocument::maxPartBytes) + 1, ' ');
        QTest::newRow("part larger than the limit") << packageOf(huge);
        Parts repeated = good;
        QByteArray sheets;
        for (int i = 0; i < 5; ++i)
            sheets += QStringLiteral("<sheet name=\"S%1\" sheetId=\"%1\" r:id=\"rId2\"/>").arg(i).toUtf8();
        QString workbook = QString::fromUtf8(repeated["xl/workbook.xml"]);
        workbook.replace(QRegularExpression("<sheets>.*</sheets>"), "<sheets>" + QString::fromUtf8(sheets) + "</sheets>");
        repeated["xl/workbook.xml"] = workbook.toUtf8();
        QTest::newRow("one part named by many sheets") << packageOf(repeated);
    }

    void damagedWorkbooksAreNotOpened()
    {
        QFETCH(QByteArray, package);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("workbook not opened"));
        const MkXlsxDocument document = documentOf(package);
        QVERIFY(!document.isLoaded());
        QVERIFY(!document.errorString().isEmpty());
        QVERIFY(document.sheetNames().isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_MkXlsxDocument)
#include "tst_MkXlsxDocument.moc"
