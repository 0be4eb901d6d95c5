/*
 * Tests MkTimeSource, which turns the current time plus hour, minute and second offsets into text
 * through a list of templates kept in a "time" file under the program folder. init gives each test
 * a fresh temporary folder and a clock fixed at 14:05:09, and cleanup clears both again. Each
 * source built in a test therefore reads or creates its own file. readTimeFile parses that file
 * independently with the same stream version to check what the source wrote.
 */
#include "MkClock.h"
#include "MkProgramFolder.h"
#include "MkTimeSource.h"

#include <QDataStream>
#include <QFile>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

#include <memory>

namespace {
// Field codes and texts are paired by position; the mismatch test passes one more code than texts.
MkTimeSource::TimeTemplate makeTemplate(const QVector<int> &codes, const QVector<QString> &texts)
{
    MkTimeSource::TimeTemplate result;
    result.fieldCodes = codes;
    result.texts = texts;
    return result;
}

QString timeFile()
{
    return MkProgramFolder::filePath(QStringLiteral("time"));
}

// The templates and the AM and PM texts stored in the time file.
struct TimeFile
{
    // Stays -1 when the file cannot be opened or the stream fails, so a count of 0 still means a
    // readable file with no templates.
    int templates = -1;
    QString am;
    QString pm;
};

TimeFile readTimeFile()
{
    TimeFile content;
    QFile file(timeFile());
    if (!file.open(QIODevice::ReadOnly))
        return content;
    QDataStream in(&file);
    // Must match the version the source writes with, or the templates and strings would be read
    // with a different layout.
    in.setVersion(QDataStream::Qt_5_9);
    QVector<MkTimeSource::TimeTemplate> templates;
    in >> templates >> content.am >> content.pm;
    // Only a cleanly read stream updates the count.
    if (in.status() == QDataStream::Ok)
        content.templates = templates.size();
    return content;
}
} // namespace

class tst_MkTimeSource : public QObject
{
    Q_OBJECT
private:
    // Recreated in init so every test starts without a time file; resetting the pointer destroys
    // the previous folder.
    std::unique_ptr<QTemporaryDir> m_folder;

    void setNow(const QTime &time)
    {
        // Only the time of day matters to these tests, so the date is held fixed.
        MkClock::setNow(QDateTime(QDate(2024, 3, 5), time));
    }

private slots:
    void init()
    {
        m_folder.reset(new QTemporaryDir);
        QVERIFY(m_folder->isValid());
        MkProgramFolder::setPath(m_folder->path());
        setNow(QTime(14, 5, 9));
    }

    void cleanup()
    {
        // Clearing both settings keeps one test's clock and folder from reaching the next.
        MkClock::setNow(QDateTime());
        MkProgramFolder::setPath(QString());
    }

    void missingFileIsRestoredFromFactoryCopy()
    {
        // init gave a fresh folder, so constructing the source is what creates the file.
        QVERIFY(!QFile::exists(timeFile()));
        MkTimeSource source;
        QVERIFY(QFile::exists(timeFile()));
        const QFile::Permissions permissions = QFile::permissions(timeFile());
        QVERIFY(permissions.testFlag(QFile::ReadUser));
        QVERIFY(permissions.testFlag(QFile::WriteUser));
        // The restored file must be readable and writable by its owner only, with no execute bit
        // and no group or other access.
        QVERIFY(!(permissions & (QFile::ExeUser | QFile::ReadGroup | QFile::WriteGroup
                                 | QFile::ReadOther | QFile::WriteOther)));
        const TimeFile content = readTimeFile();
        QCOMPARE(content.templates, 8);
        QCOMPARE(content.am, QStringLiteral("AM"));
        QCOMPARE(content.pm, QStringLiteral("PM"));
        QCOMPARE(source.getListTimeTemplate().size(), 8);
        QCOMPARE(source.getType(), QStringLiteral("Time"));
        QCOMPARE(source.getAm(), QStringLiteral("AM"));
        QCOMPARE(source.getPm(), QStringLiteral("PM"));
    }

    void factoryTemplatesPrintTheirExamples_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("expected");

        // With the clock at 14:05:09 and leading zeros on, each row is one factory template's
        // output; 12-hour rows show the hour as 02.
        QTest::newRow("0") << 0 << "14/05/09";
        QTest::newRow("1") << 1 << "02/05/09";
        QTest::newRow("2") << 2 << "02:05:";
        QTest::newRow("3") << 3 << "02::05";
        QTest::newRow("4") << 4 << "05::09";
        QTest::newRow("5") << 5 << "02:05:09PM";
        QTest::newRow("6") << 6 << QString::fromUtf8("14:05:09合格");
        QTest::newRow("7") << 7 << "14-05-09";
    }

    void factoryTemplatesPrintTheirExamples()
    {
        QFETCH(int, index);
        QFETCH(QString, expected);

        MkTimeSource source;
        source.setIndex(quint32(index));
        source.setIsLeadingZero(true);
        QCOMPARE(source.getNext(), expected);
        // update and getRule must give the same text as getNext for the same moment.
        QCOMPARE(source.update(), expected);
        QCOMPARE(source.getRule(), expected);
    }

    void twelveHourClock_data()
    {
        QTest::addColumn<QTime>("now");
        QTest::addColumn<bool>("leadingZero");
        QTest::addColumn<QString>("expected");

        // 0:30 prints as 12 AM and 12:00 as 12 PM, so hours 0 and 12 both print 12; 13:05:09
        // becomes 01 PM.
        QTest::newRow("midnight") << QTime(0, 30) << true << "12:30:00AM";
        QTest::newRow("noon") << QTime(12, 0) << true << "12:00:00PM";
        QTest::newRow("afternoon") << QTime(13, 5, 9) << true << "01:05:09PM";
        QTest::newRow("afternoon unpadded") << QTime(13, 5, 9) << false << "1:5:9PM";
        QTest::newRow("before noon") << QTime(11, 59, 59) << true << "11:59:59AM";
    }

    void twelveHourClock()
    {
        QFETCH(QTime, now);
        QFETCH(bool, leadingZero);
        QFETCH(QString, expected);

        setNow(now);
        MkTimeSource source;
        source.setIndex(5);
        source.setIsLeadingZero(leadingZero);
        QCOMPARE(source.getNext(), expected);
    }

    void twentyFourHourClockAtMidnight()
    {
        setNow(QTime(0, 30));
        MkTimeSource source;
        source.setIndex(0);
        source.setIsLeadingZero(true);
        // The 24-hour template keeps hour 0 as 0; without leading zeros each field prints
        // unpadded, so 00 becomes 0.
        QCOMPARE(source.getNext(), QStringLiteral("00/30/00"));
        source.setIsLeadingZero(false);
        QCOMPARE(source.getNext(), QStringLiteral("0/30/0"));
    }

    void offsetsWrapAroundMidnight_data()
    {
        QTest::addColumn<QTime>("now");
        QTest::addColumn<int>("hours");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("expected");

        // Offsets are added to the time and taken modulo a day: 23:30 plus 2 hours gives 01:30,
        // 00:45 minus 90 minutes gives 23:15, and 49 hours is one day and one hour, so 10:00
        // becomes 11:00.
        QTest::newRow("two hours past 23:30") << QTime(23, 30) << 2 << 0 << 0 << "01/30/00";
        QTest::newRow("90 minutes before 00:45") << QTime(0, 45) << 0 << -90 << 0 << "23/15/00";
        QTest::newRow("seconds") << QTime(10, 0) << 0 << 0 << -1 << "09/59/59";
        QTest::newRow("days of hours") << QTime(10, 0) << 48 + 1 << 0 << 0 << "11/00/00";
        // 24 million hours is a whole number of days, so 10:00 must stay 10:00 even though that
        // many seconds lies beyond the range of a 32-bit int.
        QTest::newRow("huge offset") << QTime(10, 0) << 24 * 1000000 << 0 << 0 << "10/00/00";
    }

    void offsetsWrapAroundMidnight()
    {
        QFETCH(QTime, now);
        QFETCH(int, hours);
        QFETCH(int, minutes);
        QFETCH(int, seconds);
        QFETCH(QString, expected);

        setNow(now);
        MkTimeSource source;
        // No index is set, so the first template, with hour, minute and second separated by
        // slashes, is used.
        source.setIsLeadingZero(true);
        source.setDeviationHours(hours);
        source.setDeviationMinutes(minutes);
        source.setDeviationSeconds(seconds);
        QCOMPARE(source.getNext(), expected);
    }

    void indexOutOfRangeFallsBackToFirst()
    {
        MkTimeSource source;
        // The factory list has indexes 0 to 7, so 8 is out of range; output falls back to template
        // 0, unpadded because leading zeros were not turned on.
        source.setIndex(8);
        QCOMPARE(source.getNext(), QStringLiteral("14/5/9"));
        // After getNext the stored index reads back as 0.
        QCOMPARE(source.getIndex(), quint32(0));
        QCOMPARE(source.getTimeTemplate(8), MkTimeSource::TimeTemplate());
        // Reading and writing out of range both fail: the getter returns an empty template and the
        // setter returns false.
        QVERIFY(!source.setTimeTemplate(8, makeTemplate({0}, {QString()})));
    }

    void mismatchedTemplateLogsAndPrintsNothing()
    {
        MkTimeSource source;
        // Six field codes against five texts make the pairing fail.
        QVERIFY(source.setTimeTemplate(0, makeTemplate({0, 2, 3, 5, 5, 5}, {"/", "/", "", "", ""})));
        // Each of the next two calls is expected to log this critical message once; QTest fails if
        // an ignored message is never emitted.
        QTest::ignoreMessage(QtCriticalMsg, "内容和类型不匹配");
        QCOMPARE(source.getNext(), QString());
        QTest::ignoreMessage(QtCriticalMsg, "内容和类型不匹配");
        const QStringList lines = source.getStringList();
        // The display list is still built despite the mismatch, and its first entry reflects the
        // replaced template.
        QCOMPARE(lines.size(), 7);
        QCOMPARE(lines.first(), QStringLiteral("12/minute/second"));
    }

    void displayNamesAreTranslated()
    {
        QTranslator translator;
        // Loads the translation from resources so the display names come out translated; the
        // translator is removed right after so other tests see untranslated names.
        QVERIFY(translator.load(QStringLiteral(":/Translation/mkmarkdatamanager_zh.qm")));
        QCoreApplication::installTranslator(&translator);
        MkTimeSource source;
        const QStringList lines = source.getStringList();
        QCoreApplication::removeTranslator(&translator);
        QCOMPARE(lines.at(0), QString::fromUtf8("24/分钟/秒"));
        // Entry 5 is the 12-hour template, whose name ends with the AM/PM marker.
        QCOMPARE(lines.at(5), QString::fromUtf8("12:分钟:秒AM/PM"));
    }

    void ownAmPmTextsStayInTheRecord()
    {
        // 9:00 minus 5 minutes is 8:55:00, printed unpadded as 8:55:0 and followed by the source's
        // own AM text.
        setNow(QTime(9, 0));
        MkTimeSource source;
        source.setIndex(5);
        source.setAm(QString::fromUtf8("上午"));
        source.setPm(QString::fromUtf8("下午"));
        source.setDeviationMinutes(-5);
        QCOMPARE(source.getNext(), QString::fromUtf8("8:55:0上午"));
        // saveTemplate writes the time file, which keeps the factory AM text; the source's own
        // texts travel only in the record written by save.
        source.saveTemplate();
        QCOMPARE(readTimeFile().am, QStringLiteral("AM"));

        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            out.setVersion(QDataStream::Qt_5_9);
            source.save(out);
        }
        MkTimeSource loaded;
        QDataStream in(bytes);
        in.setVersion(QDataStream::Qt_5_9);
        QVERIFY(loaded.load(in));
        // load must consume exactly the bytes save wrote, no more.
        QVERIFY(in.atEnd());
        QCOMPARE(loaded.getAm(), QString::fromUtf8("上午"));
        QCOMPARE(loaded.getPm(), QString::fromUtf8("下午"));
        QCOMPARE(loaded.getIndex(), quint32(5));
        QCOMPARE(loaded.getDeviationMinutes(), -5);
        QCOMPARE(loaded.getListTimeTemplate(), source.getListTimeTemplate());
        // The loaded copy gives the same output as the original, so the AM text, index and offset
        // all survived the round trip.
        QCOMPARE(loaded.getNext(), QString::fromUtf8("8:55:0上午"));
    }

    void recordLayoutPutsTemplatesFirst()
    {
        MkTimeSource source;
        // A single template with one field code and an empty text keeps the expected bytes short.
        source.setListTimeTemplate({makeTemplate({4}, {QString()})});
        source.setIsLeadingZero(true);
        source.setDeviationSeconds(-2);
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_5_9);
        source.save(out);
        // Everything after the first 21 bytes must equal the layout below, beginning with the
        // template list.
        QCOMPARE(bytes.mid(21).toHex(),
                 QByteArray("00000001" "00000001" "ffffffff" "00000001" "00000004" // templates
                            "00000004" "0041004d" "00000004" "0050004d"            // AM, PM
                            "01" "00000000" "00000000" "00000000" "fffffffe"));
    }

    void savedTemplatesKeepTheFileTexts()
    {
        // A file whose AM and PM texts were set by hand keeps them through saves,
        // even after the source that read them is gone.
        {
            MkTimeSource first;
            QByteArray content;
            QDataStream out(&content, QIODevice::WriteOnly);
            out.setVersion(QDataStream::Qt_5_9);
            // Writes a file holding the factory templates but its own AM and PM texts, in the
            // layout readTimeFile expects.
            out << first.getListTimeTemplate() << QStringLiteral("am") << QStringLiteral("pm");
            QFile file(timeFile());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        // Deleting the reader before the editor saves checks that the file's texts survive without
        // the source that first read them.
        auto *reader = new MkTimeSource;
        MkTimeSource editor;
        delete reader;
        // Replacing the list with one template of field 0 and text "h" makes a later source print
        // the hour followed by h.
        editor.setListTimeTemplate({makeTemplate({0}, {QStringLiteral("h")})});
        editor.saveTemplate();
        TimeFile content = readTimeFile();
        QCOMPARE(content.templates, 1);
        QCOMPARE(content.am, QStringLiteral("am"));
        QCOMPARE(content.pm, QStringLiteral("pm"));

        MkTimeSource later;
        // A new source reads the saved single template back, so at 14:05:09 it prints 14h.
        QCOMPARE(later.getListTimeTemplate(), editor.getListTimeTemplate());
        QCOMPARE(later.getNext(), QStringLiteral("14h"));
    }

    // A damaged file is kept as "time.bad" and the factory templates come
    // back, with the factory AM and PM texts.
    void damagedFileIsKeptAndTheFactoryTemplatesComeBack()
    {
        QFile file(timeFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        // A short byte sequence that does not parse as a time file.
        file.write(QByteArray::fromHex("00000001ffffffff"));
        file.close();

        MkTimeSource source;
        QCOMPARE(source.getListTimeTemplate().size(), 8);
        QVERIFY(!source.getNext().isEmpty());
        // The damaged content is kept byte for byte beside the file under a .bad suffix.
        QFile kept(timeFile() + QStringLiteral(".bad"));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray::fromHex("00000001ffffffff"));
        // The rewritten file holds the factory templates together with the factory AM and PM
        // texts.
        const TimeFile content = readTimeFile();
        QCOMPARE(content.templates, 8);
        QCOMPARE(content.am, QStringLiteral("AM"));
        QCOMPARE(content.pm, QStringLiteral("PM"));
    }
};

QTEST_MAIN(tst_MkTimeSource)
#include "tst_MkTimeSource.moc"
