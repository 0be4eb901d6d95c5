/*
 * Tests MkLensCorrection reading and writing .ctf files. Expected bytes and tables come from
 * LensTableFile, which does not use the library. Each test works on files in one temporary folder,
 * and cleanup releases the singleton so tables and the loaded flag do not carry over. A refused
 * read leaves the current table and flag as they were, except that a missing file or a folder
 * clears the flag.
 */
#include "LensTableFile.h"
#include "MkLensCorrection.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <limits>

using LensTableFile::index;

// The .ctf table file: 4225 records of float32 x and y, little-endian, x
// index outer, nothing else.
class tst_MkLensCorrectionFile : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString path(const QString &name) const { return m_dir.filePath(name); }

    static QByteArray readAll(const QString &file)
    {
        QFile f(file);
        // A file that cannot be opened reads as an empty array.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    static void writeBytes(const QString &file, const QByteArray &bytes)
    {
        QFile f(file);
        // A failing QVERIFY or QCOMPARE here only returns from this helper; the calling test
        // records the failure but keeps running.
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(f.write(bytes), qint64(bytes.size()));
    }

    // A table that is not the ideal grid, so that reading it shows.
    static QVector<QPointF> sampleTable()
    {
        QVector<QPointF> table = LensTableFile::idealTable();
        for (int n = 0; n < table.size(); ++n)
            table[n] += QPointF(n % 7 - 3, n % 5 * 0.25);
        return table;
    }

    static QPointF correctedOnce(const QPointF &p)
    {
        // A factor of 1.0 applies the full correction once.
        return MkLensCorrection::instance()->linearInterpolation(p, 1.0);
    }

private slots:
    void cleanup()
    {
        MkLensCorrection::release();
    }

    void theFileIsTheTableInMemoryOrder()
    {
        MkLensCorrection *lens = MkLensCorrection::instance();
        // Default parameters build the ideal grid, so the file can be compared with
        // LensTableFile::idealTable.
        lens->refCorrection();
        QVERIFY(lens->writeFile(path("lens.ctf")));
        QVERIFY2(!lens->loadLens(), "writing does not set the flag");

        const QByteArray bytes = readAll(path("lens.ctf"));
        // 65 × 65 records of 8 bytes each.
        QCOMPARE(bytes.size(), 33800);
        // -32768 is 0xC7000000, -31744 is 0xC6F80000, 32768 is 0x47000000.
        QCOMPARE(bytes.mid(0, 8).toHex(' '), QByteArray("00 00 00 c7 00 00 00 c7"));
        // Record index(0, 1) sits 8 bytes in and index(1, 0) 520 bytes in, so the x index is the
        // outer one.
        QCOMPARE(bytes.mid(index(0, 1) * 8, 8).toHex(' '), QByteArray("00 00 00 c7 00 00 f8 c6"));
        QCOMPARE(bytes.mid(index(1, 0) * 8, 8).toHex(' '), QByteArray("00 00 f8 c6 00 00 00 c7"));
        QCOMPARE(bytes.mid(index(64, 64) * 8, 8).toHex(' '), QByteArray("00 00 00 47 00 00 00 47"));
        QCOMPARE(LensTableFile::read(path("lens.ctf")), LensTableFile::idealTable());
    }

    void aReadTableIsUsedAndWrittenBackByteForByte()
    {
        const QVector<QPointF> table = sampleTable();
        QVERIFY(LensTableFile::write(path("sample.ctf"), table));

        MkLensCorrection *lens = MkLensCorrection::instance();
        QVERIFY(lens->readFile(path("sample.ctf")));
        QVERIFY(lens->loadLens());
        QVERIFY(lens->getErrorString().isEmpty());
        // At a grid node the correction is the table's own entry.
        QCOMPARE(correctedOnce(QPointF(LensTableFile::grid(40), LensTableFile::grid(20))),
                 table[index(40, 20)]);

        QVERIFY(lens->writeFile(path("again.ctf")));
        // Writing must reproduce the read file exactly.
        QCOMPARE(readAll(path("again.ctf")), readAll(path("sample.ctf")));
    }

    void writingReplacesAnExistingFile()
    {
        writeBytes(path("old.ctf"), QByteArray(50000, 'x'));
        MkLensCorrection *lens = MkLensCorrection::instance();
        lens->refCorrection();
        QVERIFY(lens->writeFile(path("old.ctf")));
        // The 50000-byte file is cut to the table size.
        QCOMPARE(readAll(path("old.ctf")).size(), 33800);
    }

    void aFileOfTheWrongSizeIsRefused_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("loadedBefore");
        QTest::newRow("empty") << 0 << false;
        QTest::newRow("one byte short") << 33799 << true;
        // 33792 bytes holds exactly 4224 whole records, so even a size that splits evenly into
        // records is refused.
        QTest::newRow("one record short") << 33792 << false;
        QTest::newRow("one byte too many") << 33801 << true;
    }

    void aFileOfTheWrongSizeIsRefused()
    {
        QFETCH(int, size);
        QFETCH(bool, loadedBefore);

        QVERIFY(LensTableFile::write(path("good.ctf"), sampleTable()));
        QByteArray bytes = readAll(path("good.ctf"));
        bytes.resize(size);
        writeBytes(path("bad.ctf"), bytes);

        MkLensCorrection *lens = MkLensCorrection::instance();
        lens->refCorrection();
        // The flag is set both ways across rows to show that a refused file leaves it unchanged.
        lens->setLensLoad(loadedBefore);
        const QPointF probe(1234.5, -5678.25);
        const QPointF before = correctedOnce(probe);

        QVERIFY(!lens->readFile(path("bad.ctf")));
        QVERIFY(lens->getErrorString().contains("bad.ctf"));
        QCOMPARE(lens->loadLens(), loadedBefore);
        // The correction is unchanged, so no value from the refused file is used.
        QCOMPARE(correctedOnce(probe), before);
    }

    void aTableWithAnInvalidNumberIsRefused()
    {
        QVector<QPointF> table = sampleTable();
        // The NaN passes through LensTableFile::write, which does not check values, so only
        // readFile can refuse it.
        table[index(3, 4)].setY(std::numeric_limits<double>::quiet_NaN());
        QVERIFY(LensTableFile::write(path("nan.ctf"), table));

        MkLensCorrection *lens = MkLensCorrection::instance();
        lens->refCorrection();
        QVERIFY(!lens->readFile(path("nan.ctf")));
        QVERIFY(!lens->getErrorString().isEmpty());
        QVERIFY(!lens->loadLens());
        // The point comes back unchanged, so no value from the refused file took effect.
        QCOMPARE(correctedOnce(QPointF(10, 20)), QPointF(10, 20));
    }

    void aMissingFileClearsTheFlag()
    {
        MkLensCorrection *lens = MkLensCorrection::instance();
        lens->setLensLoad(true);
        QVERIFY(!lens->readFile(path("absent.ctf")));
        QVERIFY(!lens->loadLens());

        lens->setLensLoad(true);
        // A folder path is refused the same way and also clears the flag.
        QVERIFY(!lens->readFile(m_dir.path()));
        QVERIFY(!lens->loadLens());
    }

    void aFailedWriteIsReportedAndLeavesNoFile_data()
    {
        QTest::addColumn<QString>("target");
        QTest::newRow("empty path") << QString();
        QTest::newRow("missing folder") << "no/such/folder/lens.ctf";
        // path(".") is the temporary folder itself, which cannot be opened as a file.
        QTest::newRow("a folder") << ".";
    }

    void aFailedWriteIsReportedAndLeavesNoFile()
    {
        QFETCH(QString, target);
        const QString full = target.isEmpty() ? QString() : path(target);
        const QStringList before = QDir(m_dir.path()).entryList(QDir::Files);

        MkLensCorrection *lens = MkLensCorrection::instance();
        lens->refCorrection();
        QVERIFY(!lens->writeFile(full));
        QVERIFY(!lens->getErrorString().isEmpty());
        // No file appears in the folder after a failed write.
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), before);
    }
};

QTEST_GUILESS_MAIN(tst_MkLensCorrectionFile)
#include "tst_MkLensCorrectionFile.moc"
