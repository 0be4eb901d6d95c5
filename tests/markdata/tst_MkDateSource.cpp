/*
 * Checks MkDateSource, which prints the clock's date through templates of field codes and texts,
 * with names from a field map and offsets in days, months and years. For every test, init points
 * MkProgramFolder at a new temporary folder and fixes MkClock at 2024-03-05; cleanup undoes both,
 * so each test starts without a "date" file. A source's constructor restores that file from the
 * factory copy in the resources and reads its templates. saveFieldAndTemplate writes the file
 * back, while save and load carry a whole source, templates included, through a record stream.
 */
#include "MkClock.h"
#include "MkDateSource.h"
#include "MkProgramFolder.h"
#include "MkTemplateFile.h"

#include <QDataStream>
#include <QFile>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

#include <memory>

namespace {
MkDateSource::DateTemplate makeTemplate(const QVector<int> &codes, const QVector<QString> &texts)
{
    MkDateSource::DateTemplate result;
    result.fieldCodes = codes;
    result.texts = texts;
    return result;
}

QString dateFile()
{
    return MkProgramFolder::filePath(QStringLiteral("date"));
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    // A missing or unreadable file reads as an empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

class tst_MkDateSource : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<QTemporaryDir> m_folder;

    // Readable and writable by its owner only.
    static bool isOwnerOnly(const QString &path)
    {
        const QFile::Permissions permissions = QFile::permissions(path);
        return permissions.testFlag(QFile::ReadUser) && permissions.testFlag(QFile::WriteUser)
               && !(permissions & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                                   | QFile::WriteOther | QFile::ExeOther | QFile::ExeUser));
    }

    void setToday(const QDate &date)
    {
        MkClock::setNow(QDateTime(date, QTime(10, 0)));
    }

private slots:
    void init()
    {
        // reset also destroys the previous test's QTemporaryDir, which removes its directory and
        // files.
        m_folder.reset(new QTemporaryDir);
        QVERIFY(m_folder->isValid());
        MkProgramFolder::setPath(m_folder->path());
        setToday(QDate(2024, 3, 5)); // a Tuesday
    }

    void cleanup()
    {
        MkClock::setNow(QDateTime());
        MkProgramFolder::setPath(QString());
    }

    void missingFileIsRestoredFromFactoryCopy()
    {
        QVERIFY(!QFile::exists(dateFile()));
        MkDateSource source;
        QVERIFY(QFile::exists(dateFile()));
        QVERIFY(isOwnerOnly(dateFile()));
        QCOMPARE(fileBytes(dateFile()), fileBytes(QStringLiteral(":/Resources/date")));
        // The factory copy holds 8 templates and 19 field names.
        QCOMPARE(source.getVecDateTemplate().size(), 8);
        QCOMPARE(source.getQmapField().size(), 19);
        QCOMPARE(source.getType(), QStringLiteral("Date"));
    }

    void factoryTemplatesPrintTheirExamples_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("leadingZero");
        QTest::addColumn<QString>("expected");

        // With leading zeros, month and day print two digits; without them, 3 and 5 print as
        // single digits.
        QTest::newRow("0") << 0 << true << "2024/03/05";
        QTest::newRow("1") << 1 << true << "24/03/05";
        QTest::newRow("2") << 2 << true << "2024-03-05";
        QTest::newRow("3") << 3 << true << QString::fromUtf8("星期二");
        QTest::newRow("4") << 4 << true << QString::fromUtf8("生成日期2024/03/05");
        QTest::newRow("5") << 5 << true << QString::fromUtf8("生成日期24/03/05");
        QTest::newRow("6") << 6 << true << QString::fromUtf8("生成日期2024/03/05合格");
        QTest::newRow("7") << 7 << true << "03.05.2024";
        QTest::newRow("0 unpadded") << 0 << false << "2024/3/5";
        QTest::newRow("7 unpadded") << 7 << false << "3.5.2024";
    }

    void factoryTemplatesPrintTheirExamples()
    {
        QFETCH(int, index);
        QFETCH(bool, leadingZero);
        QFETCH(QString, expected);

        MkDateSource source;
        source.setIndex(index);
        source.setIsLeadingZero(leadingZero);
        QCOMPARE(source.getNext(), expected);
        // For a fixed date, getNext, update and getRule all give the same text.
        QCOMPARE(source.update(), expected);
        QCOMPARE(source.getRule(), expected);
    }

    void namesComeFromTheFieldMap()
    {
        MkDateSource source;
        source.setIndex(3);
        // The weekday template prints the map's value for the weekday key, here "Tue" for
        // 2024-03-05.
        source.getQmapField().insert(QStringLiteral("Tue"), QStringLiteral("Tuesday"));
        QCOMPARE(source.getNext(), QStringLiteral("Tuesday"));

        // Each code prints its field followed by its text. Code 3 prints the value under "MarEN"
        // in March, so once that key is removed only "!" remains.
        source.setVecDateTemplate({makeTemplate({3}, {QStringLiteral("!")})});
        source.setIsLeadingZero(true);
        QCOMPARE(source.getNext(), QStringLiteral("March!"));
        QCOMPARE(source.GetENMonth(13), QStringLiteral("January"));
        QCOMPARE(source.GetWeekField(0), QString::fromUtf8("星期一"));
        source.getQmapField().remove(QStringLiteral("MarEN"));
        QCOMPARE(source.getNext(), QStringLiteral("!"));
    }

    void indexOutOfRangeFallsBackToFirst()
    {
        MkDateSource source;
        for (int index : {9, -1}) {
            source.setIndex(index);
            // An out-of-range index is reset to 0, and without leading zeros that template prints
            // 2024/3/5.
            QCOMPARE(source.getNext(), QStringLiteral("2024/3/5"));
            QCOMPARE(source.getIndex(), 0);
        }
    }

    void offsetsApplyDaysThenMonthsThenYears_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<int>("days");
        QTest::addColumn<int>("months");
        QTest::addColumn<int>("years");
        QTest::addColumn<QString>("expected");

        QTest::newRow("day over new year") << QDate(2024, 12, 31) << 1 << 0 << 0 << "2025/01/01";
        QTest::newRow("month into leap February") << QDate(2024, 1, 31) << 0 << 1 << 0 << "2024/02/29";
        // Order matters: 2024-01-30 plus a day is 01-31, and a month later clamps to 02-29; the
        // month first would give 02-29 and then 03-01. Backwards, 2024-03-01 minus a day is 02-29,
        // and twelve months earlier clamps to 2023-02-28.
        QTest::newRow("day before month") << QDate(2024, 1, 30) << 1 << 1 << 0 << "2024/02/29";
        QTest::newRow("year from leap day") << QDate(2024, 2, 29) << 0 << 0 << 1 << "2025/02/28";
        QTest::newRow("backwards") << QDate(2024, 3, 1) << -1 << -12 << 0 << "2023/02/28";
    }

    void offsetsApplyDaysThenMonthsThenYears()
    {
        QFETCH(QDate, today);
        QFETCH(int, days);
        QFETCH(int, months);
        QFETCH(int, years);
        QFETCH(QString, expected);

        setToday(today);
        MkDateSource source;
        source.setIsLeadingZero(true);
        source.setDeviationDays(days);
        source.setDeviationMonths(months);
        source.setDeviationYears(years);
        QCOMPARE(source.getNext(), expected);
    }

    void unusableTemplatesPrintNothingAndAreNotListed()
    {
        MkDateSource source;
        QCOMPARE(source.getStringList().first(), QStringLiteral("year/month/day"));
        QCOMPARE(source.getStringList().size(), 8);

        // This template is stored (true), yet it prints an empty string and is left out of
        // getStringList. The list drops from 8 lines to 7 and the next line moves up to first.
        // Index 8 is past the end and refused.
        QVERIFY(source.setDateTemplate(0, makeTemplate({0, 2, 4, 6, 6, 6, 6}, {"/", "/", "", "", "", ""})));
        QVERIFY(!source.setDateTemplate(8, makeTemplate({}, {})));
        QCOMPARE(source.getNext(), QString());
        const QStringList lines = source.getStringList();
        QCOMPARE(lines.size(), 7);
        QCOMPARE(lines.first(), QStringLiteral("simpleYear/month/day"));

        // Code 9 prints nothing but its text "x" still follows it, then code 0 prints the year;
        // the list shows it as "xyear".
        source.setVecDateTemplate({makeTemplate({9, 0}, {QStringLiteral("x"), QString()})});
        QCOMPARE(source.getNext(), QStringLiteral("x2024"));
        QCOMPARE(source.getStringList(), QStringList({QStringLiteral("xyear")}));
        // Out-of-range indexes give a default-constructed template.
        QCOMPARE(source.getDateTemplate(1), MkDateSource::DateTemplate());
        QCOMPARE(source.getDateTemplate(-1), MkDateSource::DateTemplate());
    }

    void displayNamesAreTranslated()
    {
        QTranslator translator;
        QVERIFY(translator.load(QStringLiteral(":/Translation/mkmarkdatamanager_zh.qm")));
        QCoreApplication::installTranslator(&translator);
        MkDateSource source;
        // The names are read while the translator is installed; it is removed right after, so
        // later tests see untranslated text.
        const QStringList lines = source.getStringList();
        QCoreApplication::removeTranslator(&translator);
        QCOMPARE(lines.at(0), QString::fromUtf8("年/月/日"));
        QCOMPARE(lines.at(1), QString::fromUtf8("简写年/月/日"));
        QCOMPARE(lines.at(3), QString::fromUtf8("周"));
    }

    void savedTemplatesReachNewSourcesOnly()
    {
        MkDateSource editor;
        MkDateSource bystander;
        editor.setVecDateTemplate({makeTemplate({4, 2}, {QStringLiteral("."), QString()})});
        editor.getQmapField().insert(QStringLiteral("Tue"), QStringLiteral("Di"));
        // Saving rewrites the shared file. bystander, built before it, keeps its 8 factory
        // templates, while later, built after, reads the edited template and map.
        editor.saveFieldAndTemplate();

        MkDateSource later;
        QCOMPARE(later.getVecDateTemplate(), editor.getVecDateTemplate());
        QCOMPARE(later.getQmapField().value(QStringLiteral("Tue")), QStringLiteral("Di"));
        // Worked: code 4 prints the day 5 followed by ".", then code 2 prints the month 3, giving
        // "5.3".
        QCOMPARE(later.getNext(), QStringLiteral("5.3"));
        QCOMPARE(bystander.getVecDateTemplate().size(), 8);
        const QFile::Permissions permissions = QFile::permissions(dateFile());
        QVERIFY(!(permissions & (QFile::ReadOther | QFile::WriteOther)));
    }

    void storeOutlivesAnyOneSource()
    {
        auto *first = new MkDateSource;
        MkDateSource second;
        // Deleting one source must not stop another from saving. A new source then reads the
        // factory content back: 8 templates and 19 fields.
        delete first;
        second.saveFieldAndTemplate();
        MkDateSource third;
        QCOMPARE(third.getVecDateTemplate().size(), 8);
        QCOMPARE(third.getQmapField().size(), 19);
    }

    // A damaged file, or one without templates, is kept as "date.bad" for
    // whoever can mend it, and the factory templates come back.
    void damagedFileIsKeptAndTheFactoryTemplatesComeBack_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("impossible count") << QByteArray::fromHex("7fffffff00000001");
        QTest::newRow("no template") << QByteArray::fromHex("00000000" "00000000");
    }

    void damagedFileIsKeptAndTheFactoryTemplatesComeBack()
    {
        QFETCH(QByteArray, bytes);
        {
            // Building a source writes the factory file first, and its bytes are kept for the
            // final comparison.
            MkDateSource factory;
            QVERIFY(!factory.getVecDateTemplate().isEmpty());
        }
        const QByteArray factoryBytes = fileBytes(dateFile());
        QFile file(dateFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();

        QStringList reported;
        // The callback receives the file's name and whether it was moved aside.
        MkTemplateFile::setDamageReport([&reported](const QString &name, bool keptAside) {
            reported << name + (keptAside ? QStringLiteral(" kept aside") : QStringLiteral(" left"));
        });
        MkDateSource source;
        // The report is cleared at once because the lambda holds a reference to a local list.
        MkTemplateFile::setDamageReport(nullptr);
        QCOMPARE(reported, QStringList(QStringLiteral("date kept aside")));
        QCOMPARE(source.getVecDateTemplate().size(), 8);
        QVERIFY(!source.getNext().isEmpty());
        // The damaged bytes survive in date.bad, while date is rewritten with the factory bytes
        // and owner-only permissions.
        QCOMPARE(fileBytes(dateFile() + QStringLiteral(".bad")), bytes);
        QCOMPARE(fileBytes(dateFile()), factoryBytes);
        QVERIFY(isOwnerOnly(dateFile()));
    }

    void recordKeepsItsOwnTemplates()
    {
        MkDateSource source;
        source.setIsLeadingZero(true);
        source.setIndex(7);
        source.setDeviationYears(-1);
        source.setDeviationMonths(2);
        source.setDeviationDays(3);
        source.getQmapField().insert(QStringLiteral("Tue"), QStringLiteral("Di"));
        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            out.setVersion(QDataStream::Qt_5_9);
            source.save(out);
        }

        MkDateSource other;
        other.setVecDateTemplate({});
        other.saveFieldAndTemplate(); // the shared file changes after the record was written

        MkDateSource loaded;
        QDataStream in(bytes);
        in.setVersion(QDataStream::Qt_5_9);
        // The loaded templates must match the saved ones although the file now holds none, and
        // load must consume the record exactly to its end.
        QVERIFY(loaded.load(in));
        QCOMPARE(in.status(), QDataStream::Ok);
        QVERIFY(in.atEnd());
        QCOMPARE(loaded.getVecDateTemplate(), source.getVecDateTemplate());
        QCOMPARE(loaded.getQmapField(), source.getQmapField());
        QVERIFY(loaded.getIsLeadingZero());
        QCOMPARE(loaded.getIndex(), 7);
        QCOMPARE(loaded.getDeviationYears(), -1);
        QCOMPARE(loaded.getDeviationMonths(), 2);
        QCOMPARE(loaded.getDeviationDays(), 3);
        // Worked: 2024-03-05 plus 3 days is 03-08, plus 2 months is 05-08, and minus 1 year is
        // 2023-05-08. Template 7 with leading zeros prints that as 05.08.2023.
        QCOMPARE(loaded.getNext(), QStringLiteral("05.08.2023"));
    }

    void recordLayoutPutsFlagBeforeTemplates()
    {
        MkDateSource source;
        source.setVecDateTemplate({makeTemplate({0}, {QStringLiteral("y")})});
        source.setQmapField({{QStringLiteral("Mon"), QStringLiteral("M")}});
        source.setIsLeadingZero(true);
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_5_9);
        source.save(out);
        // The first 21 bytes are not compared. From offset 21 on, the flag, the templates (texts
        // before codes), the field map and four 32-bit zeros must appear in this order, and load
        // reads them the same way.
        QCOMPARE(bytes.mid(21).toHex(),
                 QByteArray("01"                                    // isLeadingZero
                            "00000001" "00000001" "00000002" "0079" // one template: texts ["y"]
                            "00000001" "00000000"                   // codes [0]
                            "00000001" "00000006" "004d006f006e" "00000002" "004d" // map
                            "00000000" "00000000" "00000000" "00000000"));
    }

    void damagedRecordLeavesSourceUnchanged()
    {
        MkDateSource source;
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_5_9);
        MkDateSource().save(out);
        // By the layout above, offset 21 holds the flag and 22 the high byte of the template
        // count, so 0x70 makes the count at least 0x70000000.
        bytes[21 + 1] = char(0x70); // template count far beyond the record

        MkDateSource target;
        target.setIndex(5);
        QDataStream in(bytes);
        in.setVersion(QDataStream::Qt_5_9);
        // The refused record must leave the target's index 5 and its 8 templates untouched, so
        // nothing from a bad record reaches the source.
        QVERIFY(!target.load(in));
        QCOMPARE(in.status(), QDataStream::ReadCorruptData);
        QCOMPARE(target.getIndex(), 5);
        QCOMPARE(target.getVecDateTemplate().size(), 8);
    }
};

QTEST_MAIN(tst_MkDateSource)
#include "tst_MkDateSource.moc"
