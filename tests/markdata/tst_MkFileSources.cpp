/*
 * Exercises MkTxtSource and MkExcelSource on files written into a temporary folder for each run
 * and on spreadsheet fixtures, comparing the strings that update() and getNext() give. The helpers
 * in the anonymous namespace read a saved record back into a source, pull several values, count
 * log lines that start with a prefix, and build numbered expected lines. initTestCase runs first:
 * it checks the folder and fills fixtureFolders. When python3 can import openpyxl, it also adds a
 * folder of freshly written fixtures, so the tests that iterate fixtureFolders run once or twice.
 * Many tests check that a source loaded from a saved record, and a clone(), go on from the same
 * position as the original.
 */
#include "MkExcelSource.h"
#include "MkMessageLog.h"
#include "MkRecordsOnlyScope.h"
#include "MkTestWait.h"
#include "MkTxtSource.h"
#include "MkWorkbookRead.h"
#include "StreamBytes.h"

#include <QDataStream>
#include <QDir>
#include <QPointer>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QtTest>

#include <memory>

#include <sys/stat.h>

// The text-file and spreadsheet sources on files in a temporary folder and
// on the spreadsheet fixtures of tests/markdata/data (written anew by
// make_xlsx_fixtures.py when its writer is installed).
namespace {
// Fixes the stream version so the record is read in one format. Succeeds only when load() reports
// success and the stream also read without error, so a record that ends too early fails even if
// load() returns true.
bool loadFrom(MkAbstractDataSource &source, const QByteArray &bytes)
{
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_5_9);
    return source.load(in) && in.status() == QDataStream::Ok;
}

// Calls update() count times in order; a count of 0 gives an empty list.
QStringList updates(MkAbstractDataSource &source, int count)
{
    QStringList values;
    for (int i = 0; i < count; ++i)
        values << source.update();
    return values;
}

// Each matching line adds 1, because the bool converts to 0 or 1.
int linesStartingWith(const MkMessageLog &log, const QString &start)
{
    int count = 0;
    for (const QString &line : log.all())
        count += line.startsWith(start);
    return count;
}

// Both ends are included: ("line", 1, 3) gives line1, line2, line3, and from > to gives an empty
// list.
QStringList numberedLines(const QString &prefix, int from, int to)
{
    QStringList lines;
    for (int i = from; i <= to; ++i)
        lines << prefix + QString::number(i);
    return lines;
}
} // namespace

class tst_MkFileSources : public QObject
{
    Q_OBJECT

private:
    // Holds every file the tests write; it is removed together with the test object.
    QTemporaryDir folder;
    QStringList fixtureFolders;

    // Returns an empty path when the write fails, so the caller's setFileName() on it fails
    // visibly instead of reading some other file.
    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return QString();
        return path;
    }

    // Writes "line1" to "line10", each ending in '\n'.
    QString tenLines(const QString &name)
    {
        return writeFile(name, (numberedLines(QStringLiteral("line"), 1, 10).join('\n') + '\n').toUtf8());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(folder.isValid());
        fixtureFolders << QStringLiteral(MK_SOURCE_DIR "/tests/markdata/data");
        // The fixtures again from their script, when the writer is here.
        for (const QString &python : {QStringLiteral("/usr/bin/python3"), QStringLiteral("python3")}) {
            // Tries each interpreter in turn and uses the first one that can import openpyxl; when
            // none can, only the checked-in fixtures are tested.
            if (QProcess::execute(python, {"-c", "import openpyxl"}) != 0)
                continue;
            const QString fresh = folder.filePath(QStringLiteral("fresh"));
            QDir().mkpath(fresh);
            // A failure to regenerate fails the whole run instead of quietly testing only the old
            // fixtures.
            QCOMPARE(QProcess::execute(python, {MK_SOURCE_DIR "/tests/markdata/make_xlsx_fixtures.py", fresh}), 0);
            fixtureFolders << fresh;
            break;
        }
    }

    void textLinesLoopOrRunOut_data()
    {
        QTest::addColumn<bool>("loop");
        QTest::addColumn<QStringList>("values");
        QTest::newRow("loop") << true << QStringList{"a", "b", "c", "a", "b", "c", "a"};
        // With looping off, every update() past the last line gives an empty string.
        QTest::newRow("no loop") << false << QStringList{"a", "b", "c", "", "", "", ""};
    }

    void textLinesLoopOrRunOut()
    {
        QFETCH(bool, loop);
        QFETCH(QStringList, values);
        MkTxtSource source(QString(), QIODevice::ReadOnly);
        // Built with no name, the source stays closed until setFileName() succeeds; an upper-case
        // .TXT extension is accepted.
        QVERIFY(!source.isOpen());
        QVERIFY(source.setFileName(writeFile(QStringLiteral("abc.TXT"), "a\nb\nc\n")));
        source.setIsLoop(loop);
        // getNext() only peeks: the updates that follow still begin at "a".
        QCOMPARE(source.getNext(), QStringLiteral("a"));
        QCOMPARE(updates(source, 7), values);
    }

    // A line taken for a mark that was never sent is read again.
    void aLineGivenBackIsReadAgain()
    {
        MkTxtSource source(QString(), QIODevice::ReadOnly);
        QVERIFY(source.setFileName(writeFile(QStringLiteral("back.txt"), "a\nb\n")));
        QCOMPARE(source.update(), QStringLiteral("a"));
        source.giveBack();
        QCOMPARE(updates(source, 2), QStringList({"a", "b"}));
    }

    void textLinesAreTrimmedAndReadAsUtf8()
    {
        MkTxtSource source(writeFile(QStringLiteral("trim.txt"), "  x \r\n\t\xe4\xb8\xad\xe6\x96\x87\n"),
                           QIODevice::ReadOnly);
        // Blanks, a tab and the CR around each line are trimmed, and the UTF-8 bytes decode to two
        // Chinese characters.
        QCOMPARE(updates(source, 2), QStringList({"x", QString::fromUtf8("中文")}));
        // A NUL is a character of its line, not its end.
        MkTxtSource nul(writeFile(QStringLiteral("nul.txt"), QByteArray("A\0B\nC\n", 6)), QIODevice::ReadOnly);
        QCOMPARE(updates(nul, 2), QStringList({QString::fromLatin1("A\0B", 3), "C"}));
    }

    // What desktops write: GBK ("ANSI" on a Chinese desktop) whole or among
    // ASCII and UTF-8 lines, UTF-16 with its byte-order mark, and old
    // Mac line ends.
    void textFilesReadAsWritten_data()
    {
        QTextCodec *gbk = QTextCodec::codecForName("GBK");
        QVERIFY(gbk);
        const QString lot = QString::fromUtf8("批号一");
        const QString line = QString::fromUtf8("二号线");
        const QStringList both{lot, line};
        // Writes each QChar as two bytes in the given order with no mark; the rows put the
        // byte-order mark in front themselves.
        const auto utf16 = [](const QString &text, QDataStream::ByteOrder order) {
            QByteArray bytes;
            for (const QChar c : text) {
                const ushort u = c.unicode();
                if (order == QDataStream::BigEndian)
                    bytes += char(u >> 8), bytes += char(u & 0xff);
                else
                    bytes += char(u & 0xff), bytes += char(u >> 8);
            }
            return bytes;
        };
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("values");
        QTest::newRow("GBK") << gbk->fromUnicode(lot + "\r\n" + line + "\r\n") << both;
        QTest::newRow("ASCII, GBK and UTF-8 lines")
            << "LOT-1\n" + gbk->fromUnicode(lot) + "\n" + line.toUtf8() + "\n"
            << QStringList{"LOT-1", lot, line};
        // Four-byte GB18030, beyond GBK.
        QTest::newRow("GB18030") << QByteArray("\x81\x30\x81\x30\n") << QStringList{QString(QChar(0x0080))};
        QTest::newRow("UTF-8 with its mark") << "\xEF\xBB\xBF" + (lot + "\n" + line).toUtf8() << both;
        // U+0A0D written little-endian becomes the bytes 0D 0A, a CR LF pair in raw bytes, yet it
        // must stay one character of the last line.
        QTest::newRow("UTF-16 little-endian")
            << "\xFF\xFE" + utf16(lot + "\r\n" + line + "\r\nA\u0a0d", QDataStream::LittleEndian)
            << QStringList{lot, line, QString::fromUtf8("A\u0a0d")};
        QTest::newRow("UTF-16 big-endian") << "\xFE\xFF" + utf16(lot + "\n" + line, QDataStream::BigEndian) << both;
        // The "\r\r" gives an empty line between b and c, while the final CR adds no line.
        QTest::newRow("CR only") << QByteArray("a\rb\r\rc\r") << QStringList{"a", "b", "", "c"};
        QTest::newRow("CR only, UTF-16") << "\xFF\xFE" + utf16("a\rb", QDataStream::LittleEndian)
                                         << QStringList{"a", "b"};
        // The last line, "d", is read even though no line end follows it.
        QTest::newRow("every line end") << QByteArray("a\r\nb\nc\rd") << QStringList{"a", "b", "c", "d"};
    }

    void textFilesReadAsWritten()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, values);
        const QString path = writeFile(QStringLiteral("written.txt"), bytes);
        MkTxtSource source;
        // A two-line buffer makes the reads refill it several times within these short files.
        source.setBufNum(2);
        QVERIFY(source.setFileName(path));
        // One more update() than there are lines must give an empty string past the end.
        QCOMPARE(updates(source, values.size() + 1), values + QStringList{QString()});

        // Reopened behind its buffered lines, and copied, it goes on alike.
        MkTxtSource first;
        first.setBufNum(1);
        QVERIFY(first.setFileName(path));
        // After one update, both the loaded record and the clone must go on from the second value,
        // hence values.mid(1).
        first.update();
        MkTxtSource loaded;
        QVERIFY(loadFrom(loaded, StreamBytes::savedBytes(first)));
        std::unique_ptr<MkAbstractDataSource> copy(first.clone());
        QCOMPARE(updates(loaded, values.size() - 1), values.mid(1));
        QCOMPARE(updates(*copy, values.size() - 1), values.mid(1));
        QVERIFY(QFile::remove(path));
    }

    // Bytes neither encoding reads show as replacement characters, with one
    // log line for the file.
    void unreadableBytesAreToldOnce()
    {
        MkMessageLog log;
        MkTxtSource source(writeFile(QStringLiteral("broken.txt"), "a\xFF\nb\x80\xFF\nc\n"), QIODevice::ReadOnly);
        const QString replaced(QChar::ReplacementCharacter);
        // Each byte that neither encoding reads becomes one replacement character: one on the
        // first line, two on the second.
        QCOMPARE(updates(source, 3), QStringList({"a" + replaced, "b" + replaced + replaced, "c"}));
        // Three bad bytes on two lines still give a single log line for the file.
        QCOMPARE(linesStartingWith(log, QStringLiteral("Z540.LogMkTxtSource: bytes that are neither")), 1);
    }

    void namesAreCheckedBeforeAnythingChanges()
    {
        const QString path = tenLines(QStringLiteral("names.txt"));
        MkTxtSource source;
        QVERIFY(source.setFileName(QStringLiteral("file://") + path));
        QCOMPARE(source.getRule(), path);
        source.update();
        // The open name again, with its scheme: nothing is reopened.
        QVERIFY(source.setFileName(QStringLiteral("file://") + path));
        // The position is still 2 after one update(), so setting the same name again did not
        // restart the file.
        QCOMPARE(source.getCurrent(), quint64(2));

        // A .csv name, a folder named .txt and a FIFO named .txt are each refused.
        QVERIFY(!source.setFileName(writeFile(QStringLiteral("values.csv"), "1\n")));
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("folder.txt")));
        QVERIFY(!source.setFileName(folder.filePath(QStringLiteral("folder.txt"))));
        const QString fifo = folder.filePath(QStringLiteral("pipe.txt"));
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QVERIFY(!source.setFileName(fifo)); // would block, and is no file
        QVERIFY(!source.getIsOpen());
        QCOMPARE(source.getNext(), QString());
    }

    // A line longer than maxLineChars is cut there, however long the file
    // is without a line end; one log line tells of it for the file.
    void longLinesAreCut()
    {
        const int max = MkTxtSource::maxLineChars;
        const QByteArray chinese = QString::fromUtf8("中").toUtf8();
        // Trace: the first line has max + 10 'a's and is cut to max. The second has max + 1
        // three-byte characters and is cut to max characters, not bytes. The 3 MiB of 'z' with no
        // line end gives a single value of max characters.
        QByteArray bytes = QByteArray(max + 10, 'a') + "\n" + chinese.repeated(max + 1) + "\nshort\n"
                           + QByteArray(3 * 1024 * 1024, 'z');
        const QString path = writeFile(QStringLiteral("long.txt"), bytes);
        MkMessageLog log;
        MkTxtSource source;
        source.setBufNum(2);
        QVERIFY(source.setFileName(path));
        const QStringList values = updates(source, 4);
        QCOMPARE(values.at(0), QString(max, QLatin1Char('a')));
        QCOMPARE(values.at(1), QString::fromUtf8("中").repeated(max));
        QCOMPARE(values.at(2), QStringLiteral("short"));
        QCOMPARE(values.at(3), QString(max, QLatin1Char('z')));
        // Three cut lines give one log line for the file.
        QCOMPARE(linesStartingWith(log, QStringLiteral("Z540.LogMkTxtSource: lines longer than")), 1);

        // Stepping over lines reads them in pieces too.
        std::unique_ptr<MkAbstractDataSource> copy(source.clone());
        // The clone is taken after all four values, so its next update() finds nothing more.
        QCOMPARE(copy->update(), QString());
    }

    void readAheadFetchesTheBufferSizeAtATime()
    {
        const QString path = tenLines(QStringLiteral("ten.txt"));
        MkTxtSource source;
        source.setBufNum(3);
        QVERIFY(source.setFileName(path));
        QList<int> buffered;
        QStringList values;
        for (int i = 0; i < 10; ++i) {
            values << source.update();
            buffered << source.getVecVar().size();
        }
        QCOMPARE(values, numberedLines(QStringLiteral("line"), 1, 10));
        // getVecVar() keeps every line read so far. Trace: update 2 gives line2 while 3 lines are
        // held, so 3 more are read, making 6; update 5 makes 9; update 8 finds only one line left,
        // making 10.
        QCOMPARE(buffered, QList<int>({3, 6, 6, 6, 9, 9, 9, 10, 10, 10}));

        MkTxtSource unbounded;
        // With a buffer size of 0, the whole file is read when it opens.
        unbounded.setBufNum(0);
        QVERIFY(unbounded.setFileName(path));
        QCOMPARE(unbounded.getVecVar().size(), 10);
    }

    void readingResumesBehindTheBufferedLines()
    {
        const QString path = tenLines(QStringLiteral("resume.txt"));
        MkTxtSource source;
        source.setBufNum(3);
        QVERIFY(source.setFileName(path));
        updates(source, 4);
        const QByteArray record = StreamBytes::savedBytes(source);

        MkTxtSource loaded;
        QVERIFY(loadFrom(loaded, record));
        // The record was saved after four values, so the loaded source goes on at line5.
        QCOMPARE(updates(loaded, 6), numberedLines(QStringLiteral("line"), 5, 10));

        std::unique_ptr<MkAbstractDataSource> copy(source.clone());
        QCOMPARE(updates(*copy, 6), numberedLines(QStringLiteral("line"), 5, 10));

        MkTxtSource jumped;
        jumped.setBufNum(2);
        QVERIFY(jumped.setFileName(path));
        // setCurrent(8) makes the next update() give line8.
        jumped.setCurrent(8);
        QCOMPARE(updates(jumped, 3), numberedLines(QStringLiteral("line"), 8, 10));
    }

    void loadingKeepsBufferedLinesAndNeverCreatesTheFile()
    {
        const QString path = tenLines(QStringLiteral("gone.txt"));
        MkTxtSource source;
        source.setBufNum(2);
        QVERIFY(source.setFileName(path));
        const QByteArray record = StreamBytes::savedBytes(source);
        // The file is deleted after saving, so loading must cope with it missing.
        QVERIFY(QFile::remove(path));

        MkTxtSource loaded;
        // Expects the load warning, yet the load still returns true.
        QTest::ignoreMessage(QtWarningMsg, "load file fail");
        QVERIFY(loadFrom(loaded, record));
        QVERIFY(!QFile::exists(path));
        // update() gives empty strings, while the two buffered lines from the record are still
        // held.
        QCOMPARE(updates(loaded, 2), QStringList({"", ""}));
        QCOMPARE(loaded.getVecVar(), QVector<QString>({"line1", "line2"}));

        MkTxtSource recordsOnly;
        MkRecordsOnlyScope scope;
        QVERIFY(loadFrom(recordsOnly, record)); // reads, opens nothing, warns nothing
        // In records-only mode the file name is still restored from the record.
        QCOMPARE(recordsOnly.getFileName(), path);
    }

    void fileRecordsHaveExactBytes()
    {
        MkTxtSource text;
        text.setBufNum(2);
        // toHex() gives two digits per byte, so any change in the width or order of a field shows
        // up here.
        QCOMPARE(StreamBytes::savedBytes(text).toHex(),
                 QByteArray("ffffffff" "0000000000000001" "0000000000000001" "00" // base record
                            "ffffffff" "00" "00000002" "00000000"                 // name, open, buffer
                            "0000000000000000"));                                  // read position
        MkExcelSource sheet;
        // Compares only the hex after the first 34 bytes, at two digits per byte, so only the
        // record's last fields are checked.
        QCOMPARE(StreamBytes::savedBytes(sheet).toHex().mid(2 * 34),
                 QByteArray("ffffffff" "00000001")); // sheet name, column
    }

    void spreadsheetColumnsReadRowByRow_data()
    {
        QTest::addColumn<QString>("path");
        // One row per fixture folder, so freshly written fixtures are checked as well as the
        // checked-in ones.
        for (const QString &fixtures : qAsConst(fixtureFolders))
            QTest::newRow(qPrintable(fixtures)) << fixtures + QStringLiteral("/sources.xlsx");
    }

    void spreadsheetColumnsReadRowByRow()
    {
        QFETCH(QString, path);
        MkExcelSource source(QString(), QIODevice::ReadOnly);
        QVERIFY(source.getSheetNameList().isEmpty());
        QVERIFY(source.setFileName(path));
        QCOMPARE(source.getSheetNameList(), QStringList({"Parts", "Lots"}));
        QCOMPARE(source.getSheetName(), QStringLiteral("Parts"));
        QCOMPARE(source.getColList(), QStringList({"Serial", "Count", "Ratio", "Name"}));
        // The count of 11 rows includes the heading row.
        QCOMPARE(source.getRowCount(), 11);

        // Row 1, the headings, is a value too; looping starts there again.
        source.setIsLoop(true);
        // Trace: update 1 gives the heading, updates 2 to 11 give S001 to S010, and update 12
        // wraps to the heading.
        QCOMPARE(updates(source, 12),
                 QStringList({"Serial"}) + numberedLines(QStringLiteral("S00"), 1, 9)
                     + QStringList({"S010", "Serial"}));

        source.setColIndex(3);
        // Column 3 is Ratio, and row 2 is the first data row.
        source.setCurrent(2);
        QCOMPARE(updates(source, 2), QStringList({"0.1", "0.2"}));
        source.setColIndex(2);
        // Two reads left the position at row 4, and changing the column keeps the row, so Count at
        // row 4 gives "3".
        QCOMPARE(source.update(), QStringLiteral("3"));
        source.setColIndex(4);
        source.setCurrent(5);
        // Row 6 has no Name, so its value is an empty string.
        QCOMPARE(updates(source, 3),
                 QStringList({QString::fromUtf8("零件4"), QString(), QString::fromUtf8("零件6")}));
        source.setColIndex(0); // reads column 1
        source.setCurrent(2);
        QCOMPARE(source.getNext(), QStringLiteral("S001"));

        source.setCurrent(40); // beyond the last row: ignored
        QCOMPARE(source.getCurrent(), quint64(2));
        // Position 2 carries over to the new sheet, so the two data rows of Line come out, then an
        // empty string because looping is off.
        source.setSheetName(QStringLiteral("Lots"));
        QCOMPARE(source.getColList(), QStringList({"Lot", "Line"}));
        source.setColIndex(2);
        source.setIsLoop(false);
        QCOMPARE(updates(source, 3), QStringList({QString::fromUtf8("一号线"), QString::fromUtf8("二号线"), QString()}));
        source.setIsLoop(true); // past the end: back to row 1
        QCOMPARE(source.getCurrent(), quint64(1));
    }

    void spreadsheetRecordsReopenTheirSheet()
    {
        const QString path = fixtureFolders.first() + QStringLiteral("/sources.xlsx");
        MkExcelSource source;
        QVERIFY(source.setFileName(path));
        source.setSheetName(QStringLiteral("Lots"));
        source.setColIndex(1);
        // This update() gives the Lots heading, so the record is saved at row 2: the loaded source
        // gives L-A, and its clone goes on with L-B.
        source.update();
        const QByteArray record = StreamBytes::savedBytes(source);

        MkExcelSource loaded;
        QVERIFY(loadFrom(loaded, record));
        QCOMPARE(loaded.getSheetName(), QStringLiteral("Lots"));
        QCOMPARE(loaded.update(), QStringLiteral("L-A"));
        std::unique_ptr<MkAbstractDataSource> copy(loaded.clone());
        QCOMPARE(copy->update(), QStringLiteral("L-B"));

        // A sheet the workbook no longer has falls back to the first.
        QByteArray renamed = record;
        const QByteArray lots = QByteArray::fromHex("004c006f00740073");
        // The new bytes are the same size as the old, so the record's other fields keep their
        // offsets; the last occurrence in the record is the one replaced.
        renamed.replace(renamed.lastIndexOf(lots), lots.size(), QByteArray::fromHex("0047006f006e0065"));
        MkExcelSource fallback;
        QVERIFY(loadFrom(fallback, renamed));
        QCOMPARE(fallback.getSheetName(), QStringLiteral("Parts"));
    }

    void handMadeWorkbookReadsInlineAndRichText()
    {
        MkExcelSource source;
        // fixtureFolders.last() is the freshly written folder when python ran, and the checked-in
        // one otherwise.
        QVERIFY(source.setFileName(fixtureFolders.last() + QStringLiteral("/handmade.xlsx")));
        QCOMPARE(source.getSheetNameList(), QStringList({"Second", "First"}));
        // Blank heading cells give empty names in the column list.
        QCOMPARE(source.getColList(), QStringList({"inline", "rich text", "3", "", ""}));
        QCOMPARE(source.getValue(2, 1), QStringLiteral("formula"));
        QCOMPARE(source.getValue(2, 2), QStringLiteral("true"));
        QCOMPARE(source.getValue(2, 5), QStringLiteral("0.25"));
        QCOMPARE(source.getValue(4, 3), QStringLiteral("ab"));
        QCOMPARE(source.getValue(9, 1), QString());
    }

    void spreadsheetCellsReadAsShown()
    {
        MkExcelSource source;
        QVERIFY(source.setFileName(fixtureFolders.first() + QStringLiteral("/cells.xlsx")));
        source.setColIndex(2);
        // Large numbers come out in full digits, not in exponent form.
        QCOMPARE(updates(source, 3), QStringList({"1000000", "20000000", "123456789012"}));
        source.setCurrent(10);
        QCOMPARE(source.update(), QStringLiteral("2024-05-07"));
        // Booleans as Qt writes them.
        source.setCurrent(20);
        QCOMPARE(updates(source, 2), QStringList({"true", "false"}));
    }

    // A workbook is read once while sources hold it: copies (a 3 x 3 array
    // of a text) and sources opening the unchanged file share it; a changed
    // file is read again.
    void aWorkbookIsReadOncePerFile()
    {
        const QString path = folder.filePath(QStringLiteral("shared.xlsx"));
        QVERIFY(QFile::copy(fixtureFolders.first() + QStringLiteral("/sources.xlsx"), path));
        const QString read = QStringLiteral("Z540.LogMkWorkbookRead: workbook read:");
        MkMessageLog log;
        auto source = std::make_unique<MkExcelSource>();
        QVERIFY(source->setFileName(path));
        source->setColIndex(2);
        source->update();
        std::vector<std::unique_ptr<MkAbstractDataSource>> copies;
        // Nine clones are the 3 x 3 array of the comment above.
        for (int i = 0; i < 9; ++i)
            copies.emplace_back(source->clone());
        MkExcelSource other;
        QVERIFY(other.setFileName(path));
        // The source, its nine clones and a second source on the same file together produce one
        // read line.
        QCOMPARE(linesStartingWith(log, read), 1);
        // The clones were made after one update(), so they go on at row 2.
        QCOMPARE(copies.back()->update(), QStringLiteral("1")); // row 2, as the source it copies
        QCOMPARE(other.getSheetNameList(), QStringList({"Parts", "Lots"}));

        // Rewritten: the next source reads it anew, those before keep theirs.
        QFile::remove(path);
        QVERIFY(QFile::copy(fixtureFolders.first() + QStringLiteral("/cells.xlsx"), path));
        // Makes the copy writable so it can be opened ReadWrite to set its time.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        QFile touched(path);
        QVERIFY(touched.open(QIODevice::ReadWrite));
        // Moves the modification time a minute ahead, so the rewritten file's time cannot equal
        // the one seen at the first read.
        QVERIFY(touched.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
        touched.close();
        MkExcelSource later;
        QVERIFY(later.setFileName(path));
        QCOMPARE(linesStartingWith(log, read), 2);
        QCOMPARE(later.getSheetNameList(), QStringList({"Cells"}));
        // The clone made earlier still gives row 2 of the old workbook, not a cell of cells.xlsx.
        QCOMPARE(copies.front()->update(), QStringLiteral("1"));
    }

    // A source loaded from a document reads its workbook beside the screen:
    // meanwhile it and its copies give the rows they hold read ahead, and
    // tell when the next mark needs one they do not hold yet.
    void aLoadedSourceReadsItsWorkbookBesideTheScreen()
    {
        const QString path = folder.filePath(QStringLiteral("beside.xlsx"));
        QVERIFY(QFile::copy(fixtureFolders.first() + QStringLiteral("/sources.xlsx"), path));
        QByteArray record;
        {
            MkExcelSource source;
            // A two-row buffer limits how many rows the record holds read ahead.
            source.setBufNum(2);
            QVERIFY(source.setFileName(path));
            source.update(); // "Serial", the heading
            record = StreamBytes::savedBytes(source);
        }
        MkWorkbookRead::setHeld(true);
        // The guard releases the hold on every exit, including a failed QVERIFY, so later tests
        // are not left waiting.
        auto release = qScopeGuard([] { MkWorkbookRead::setHeld(false); });
        MkExcelSource loaded;
        QVERIFY(loadFrom(loaded, record));
        std::unique_ptr<MkExcelSource> copy(static_cast<MkExcelSource *>(loaded.clone()));
        QVERIFY(loaded.isReading());
        QVERIFY(copy->isReading());
        QCOMPARE(copy->workbookRead(), loaded.workbookRead());
        QVERIFY(!loaded.isWaiting());
        // S001 comes from the rows held in the record; the next row is not held yet, so the source
        // now waits, getNext() is empty and no sheets are listed.
        QCOMPARE(loaded.update(), QStringLiteral("S001"));
        QVERIFY(loaded.isWaiting());
        QCOMPARE(loaded.getNext(), QString());
        QCOMPARE(loaded.getSheetNameList(), QStringList());

        MkWorkbookRead::setHeld(false);
        QTRY_VERIFY_WITH_TIMEOUT(!loaded.isReading(), MkTestWait::LongMs);
        QVERIFY(!loaded.isWaiting());
        QCOMPARE(updates(loaded, 2), QStringList({"S002", "S003"}));
        // The clone was made before any update(), so it starts at S001 on its own, apart from the
        // original.
        QCOMPARE(updates(*copy, 2), QStringList({"S001", "S002"}));
        QCOMPARE(loaded.getSheetNameList(), QStringList({"Parts", "Lots"}));
    }

    // A read nobody holds any more stops, and a file opened again is read
    // again.
    void aReadNobodyHoldsStops()
    {
        MkWorkbookRead::setHeld(true);
        auto release = qScopeGuard([] { MkWorkbookRead::setHeld(false); });
        auto source = std::make_unique<MkExcelSource>();
        // Starts reading the workbook beside the caller; the hold keeps that read from finishing.
        QVERIFY(source->openFileBeside(fixtureFolders.first() + QStringLiteral("/cells.xlsx")));
        const QPointer<MkWorkbookRead> read = source->workbookRead();
        QVERIFY(read && !read->isDone());
        // Destroying the only source that holds the read deletes the read object, which the
        // QPointer then shows as null.
        source.reset();
        QVERIFY(read.isNull());
        // The hold is lifted before the second open, so this read can finish and open the file.
        MkWorkbookRead::setHeld(false);
        MkExcelSource again;
        QVERIFY(again.openFileBeside(fixtureFolders.first() + QStringLiteral("/cells.xlsx")));
        QTRY_VERIFY_WITH_TIMEOUT(!again.isReading(), MkTestWait::LongMs);
        QVERIFY(again.isOpen());
        QCOMPARE(again.getSheetNameList(), QStringList({"Cells"}));
    }

    void damagedWorkbooksAreNotOpened()
    {
        MkExcelSource source;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("workbook not opened"));
        // The bytes begin with a zip signature but are not a zip, so opening fails with the
        // expected warning.
        QVERIFY(!source.setFileName(writeFile(QStringLiteral("fake.xlsx"), "PK\x03\x04 not a zip")));
        QVERIFY(!source.getIsOpen());
        QVERIFY(source.getSheetNameList().isEmpty());
        QCOMPARE(source.update(), QString());
    }
};

QTEST_GUILESS_MAIN(tst_MkFileSources)
#include "tst_MkFileSources.moc"
