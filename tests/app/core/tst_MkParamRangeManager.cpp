/*
 * Tests how MkParamRangeManager loads Range.xml from the program folder. init points the folder at
 * a temporary directory and removes any Range.xml there before each test. freshManager drops the
 * singleton and loads a new one, so each test sees only the file it wrote. The tests cover the
 * copy written from the resource when the file is missing, the rules for decimals and groups, the
 * fallback to factory ranges for damaged or unreadable files, the clampToRange and truncatedToInt
 * helpers, and stored inputs that once broke loading.
 */
#include "MkMessageLog.h"
#include "MkOperatorNotice.h"
#include "MkParamRangeManager.h"
#include "MkProgramFolder.h"
#include "MkSettingsManager.h"
#include "MkStartupProgress.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <limits>

// Range.xml: the factory copy, the parsing rules, and the clamp rule.
class tst_MkParamRangeManager : public QObject
{
    Q_OBJECT

private:
    // One directory serves every test in the class; init removes Range.xml so no test sees
    // another's file.
    QTemporaryDir folder;

    // Writes into whatever folder MkProgramFolder points at; the file is closed, and its bytes
    // flushed, when QFile goes out of scope.
    void writeRangeFile(const QByteArray &xml)
    {
        QFile file(MkProgramFolder::filePath(QStringLiteral("Range.xml")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(xml);
    }

    // take empties the notice list, so each call returns only the notices raised since the last
    // take.
    static QStringList noticeTexts()
    {
        QStringList texts;
        for (const MkOperatorNotice::Text &notice : MkOperatorNotice::getInstance()->take())
            texts << notice();
        return texts;
    }

    // Without the release, getInstance would return the instance loaded from an earlier file.
    MkParamRangeManager *freshManager()
    {
        MkSingletonTemplate<MkParamRangeManager>::release();
        MkParamRangeManager *manager = MkSingletonTemplate<MkParamRangeManager>::getInstance();
        manager->load();
        return manager;
    }

    static void compareRange(const MkRange &range, float min, float max, int decimal)
    {
        QCOMPARE(range.getMin(), min);
        QCOMPARE(range.getMax(), max);
        QCOMPARE(range.getDecimal(), decimal);
    }

private slots:
    void init()
    {
        QVERIFY(folder.isValid());
        MkProgramFolder::setPath(folder.path());
        QFile::remove(MkProgramFolder::filePath(QStringLiteral("Range.xml")));
    }

    void missingFileIsWrittenFromTheFactoryCopy()
    {
        MkParamRangeManager *manager = freshManager();
        QCOMPARE(manager->loadStatus(), MkParamRangeManager::FactoryCreated);

        const QString path = MkProgramFolder::filePath(QStringLiteral("Range.xml"));
        QVERIFY(QFile::exists(path));
        // Only the user bits are compared: the written copy is readable and writable but not
        // executable.
        QCOMPARE(QFile::permissions(path) & (QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
                 QFile::ReadUser | QFile::WriteUser);
        QFile written(path), factory(QStringLiteral(":/Resources/Range.xml"));
        QVERIFY(written.open(QIODevice::ReadOnly) && factory.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), factory.readAll());

        const MkFlyParamRange fly = manager->getFlyRange();
        compareRange(fly.getTriggerDelaySpace(), 0, 0, 0);
        compareRange(fly.getStartPoint_y(), 0, 0, 0);
        compareRange(fly.getBufferCount(), -50000, 50000, 0);
        compareRange(fly.getRedRunSpeed(), 200, 5000, 0);
        compareRange(manager->getGalvoRange().getFieldSize(), 0, 1000, 3);
        compareRange(manager->getGalvoRange().getGalvoTrapeDistor1(), -100, 1000, 3);
        compareRange(manager->getGalvoRange().getWorkSize(), 0, 1000, 2);
        compareRange(manager->getRedRange().getRedOpenDelay(), 0, 100, 2);
        compareRange(manager->getLaserRange().getPulseFreq(), 1, 5, 0);
        compareRange(manager->getLaserRange().getCloseTimeUV(), 0, 60000, 0);
        compareRange(manager->getPenRange().getRunSpeed(), 200, 5000, 0);
        compareRange(manager->getPenRange().getMinJumpDelay(), 0, 5000, 0);
    }

    void factoryCopyLayout()
    {
        QFile factory(QStringLiteral(":/Resources/Range.xml"));
        QVERIFY(factory.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = factory.readAll().split('\n');
        QCOMPARE(lines.at(0), QByteArray("<range>"));
        QCOMPARE(lines.at(1), QByteArray(" <properties name=\"fly\">"));
        QCOMPARE(lines.at(2), QByteArray("  <param min=\"0\" decimal=\"0\" max=\"10000\" name=\"triggerIntervalSpace\"/>"));
    }

    void loadReportsItsProgress()
    {
        QStringList reports;
        MkStartupProgress::setHook([&reports](const QString &text) { reports << text; });
        freshManager();
        MkStartupProgress::setHook(nullptr);
        QCOMPARE(reports, QStringList{QStringLiteral("load param range")});
        freshManager(); // without a hook the report goes nowhere
    }

    void decimals_data()
    {
        QTest::addColumn<QString>("decimal");
        QTest::addColumn<int>("expected");
        QTest::newRow("in range") << "2" << 2;
        // Decimals are held to 0 to 4: 7 and 5 both become 4, and a negative value, a word or a
        // missing attribute gives 0.
        QTest::newRow("above four") << "7" << 4;
        QTest::newRow("five") << "5" << 4;
        QTest::newRow("negative") << "-1" << 0;
        QTest::newRow("not a number") << "two" << 0;
        QTest::newRow("missing") << QString() << 0;
    }

    void decimals()
    {
        QFETCH(QString, decimal);
        QFETCH(int, expected);
        const QString attribute = decimal.isNull() ? QString() : QStringLiteral(" decimal=\"%1\"").arg(decimal);
        // The max is written with a leading plus sign, and the test expects it read as 2.25.
        writeRangeFile(QStringLiteral("<range><properties name=\"red\">"
                                      "<param name=\"redSpeed\" min=\"-1.5\" max=\"+2.25\"%1/>"
                                      "</properties></range>").arg(attribute).toUtf8());
        const MkRange range = freshManager()->getRedRange().getRedSpeed();
        compareRange(range, -1.5f, 2.25f, expected);
    }

    void groupsAndMissingValues()
    {
        writeRangeFile(
            "<range>\n"
            " <properties name=\"pen\"><param name=\"RunSpeed\" min=\"1\" max=\"2\" decimal=\"0\"/></properties>\n"
            " <properties name=\"pen\"><param name=\"JumpSpeed\" min=\"3\" max=\"4\" decimal=\"0\"/></properties>\n"
            " <properties><param name=\"LaserPower\" min=\"5\" max=\"6\" decimal=\"1\"/></properties>\n"
            " <properties name=\"laser\"><param name=\"pulseWidth\" min=\"7\" max=\"8\" decimal=\"0\"/></properties>\n"
            " <properties name=\"galvo\"><param name=\"workSize\" min=\"9\" max=\"10\" decimal=\"0\"/></properties>\n"
            " <properties name=\"laser\"><param name=\"pulseFreq\" max=\"11\"/></properties>\n"
            "</range>\n");
        MkParamRangeManager *manager = freshManager();

        // Consecutive groups of one name add up; a nameless group joins the one before.
        const MkPenParamRange pen = manager->getPenRange();
        compareRange(pen.getRunSpeed(), 1, 2, 0);
        compareRange(pen.getJumpSpeed(), 3, 4, 0);
        // The nameless group follows a pen group, so LaserPower lands in the pen ranges with its
        // decimal of 1.
        compareRange(pen.getLaserPower(), 5, 6, 1);
        // A parameter the file never names stays at all zeros.
        compareRange(pen.getShutDelay(), 0, 0, 0);

        // A group that comes again after another group starts over.
        const MkLaserParamRange laser = manager->getLaserRange();
        // laser, galvo, then laser again: the second laser group starts over, so pulseWidth from
        // the first is gone.
        compareRange(laser.getPulseWidth(), 0, 0, 0);
        // A missing min reads as 0 and a missing decimal as 0; only max 11 comes from the file.
        compareRange(laser.getPulseFreq(), 0, 11, 0);

        compareRange(manager->getGalvoRange().getWorkSize(), 9, 10, 0);
    }

    void absentGroupKeepsItsConstructedRanges()
    {
        writeRangeFile("<range><properties name=\"fly\"/></range>");
        const MkPenParamRange pen = freshManager()->getPenRange();
        QCOMPARE(pen.getRunSpeed().getMin(), 200.0f);
        // With no pen group, the constructed range stays as it is, min 200 and max 0.
        QCOMPARE(pen.getRunSpeed().getMax(), 0.0f);
    }

    void damagedFileGivesWayToTheFactoryRanges_data()
    {
        QTest::addColumn<QByteArray>("damaged");
        QFile factory(QStringLiteral(":/Resources/Range.xml"));
        QVERIFY(factory.open(QIODevice::ReadOnly));
        const QByteArray bytes = factory.readAll();
        // Four fifths of the factory bytes, so the XML ends mid-document.
        QTest::newRow("cut short") << bytes.left(bytes.size() * 4 / 5);
        QTest::newRow("broken by hand")
                << QByteArray("<range><properties name=\"pen\">"
                              "<param name=\"LaserPower\" min=\"1\" max=\"2\" decimal=\"0\"/>"
                              "<param name=\"RunSpeed\" min=\"5\" max=\"6\"<broken");
        QTest::newRow("empty") << QByteArray();
    }

    // A Range.xml that does not parse whole would turn good values into range
    // minimums at the next settings load; it is not used at all.
    void damagedFileGivesWayToTheFactoryRanges()
    {
        QFETCH(QByteArray, damaged);
        // A user's pen 1 at power 80 and 3000 mm/s.
        MkSettingsManager::setBeforeSave([] { return true; });
        // The guard runs on every return, including an early return from a failed QCOMPARE, so the
        // hook, the singleton and the settings file never carry over to the next test.
        const auto restore = qScopeGuard([] {
            MkSettingsManager::setBeforeSave(nullptr);
            MkSettingsManager::release();
            QFile::remove(MkSettingsManager::settingsFilePath());
        });
        // No Range.xml exists yet, so the factory copy is written and the pen values are saved
        // against the factory ranges.
        freshManager();
        MkSettingsManager *store = MkSettingsManager::getInstance();
        store->load();
        store->getPens()->at(1).setLaserPower(80);
        store->getPens()->at(1).setRunSpeed(3000);
        QCOMPARE(store->save(), MkSettingsManager::Saved);
        // Released, so the getInstance after the damage reads the saved file afresh.
        MkSettingsManager::release();

        writeRangeFile(damaged);
        MkMessageLog log;
        // Clears notices raised earlier, so exactly one new notice is expected.
        MkOperatorNotice::getInstance()->take();
        MkParamRangeManager *manager = freshManager();
        QCOMPARE(manager->loadStatus(), MkParamRangeManager::FactoryDamaged);
        QCOMPARE(noticeTexts(), QStringList(QStringLiteral(
                                    "Range.xml was damaged: the factory ranges are in use (kept as Range.xml.bad).")));
        compareRange(manager->getPenRange().getLaserPower(), 1, 100, 0);
        compareRange(manager->getPenRange().getRunSpeed(), 200, 5000, 0);
        int warnings = 0;
        for (const QString &line : log.all())
            warnings += line.contains(QStringLiteral("Range.xml is damaged"));
        // The damage is logged once, not once per failed element.
        QCOMPARE(warnings, 1);

        // Kept for whoever can mend it; the factory copy takes its place.
        QFile kept(MkProgramFolder::filePath(QStringLiteral("Range.xml.bad")));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), damaged);
        QFile written(MkProgramFolder::filePath(QStringLiteral("Range.xml")));
        QFile factory(QStringLiteral(":/Resources/Range.xml"));
        QVERIFY(written.open(QIODevice::ReadOnly) && factory.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), factory.readAll());

        // The user's values come through untouched.
        store = MkSettingsManager::getInstance();
        store->load();
        QCOMPARE(store->getPens()->at(1).getLaserPower(), 80);
        QCOMPARE(store->getPens()->at(1).getRunSpeed(), 3000);
    }

    // A Range.xml that cannot be opened is left as it is, and the factory
    // ranges apply: without ranges every checked value would become 0.
    void unreadableFileGivesWayToTheFactoryRanges()
    {
        const QString path = MkProgramFolder::filePath(QStringLiteral("Range.xml"));
        // A directory at the file's path makes it impossible to open as a file.
        QVERIFY(QDir().mkpath(path)); // a folder in its place
        MkMessageLog log;
        MkOperatorNotice::getInstance()->take();
        MkParamRangeManager *manager = freshManager();
        QCOMPARE(manager->loadStatus(), MkParamRangeManager::FactoryUnreadable);
        compareRange(manager->getPenRange().getLaserPower(), 1, 100, 0);
        compareRange(manager->getFlyRange().getRedRunSpeed(), 200, 5000, 0);
        // Left in place: the directory is neither replaced nor moved.
        QVERIFY(QFileInfo(path).isDir());
        const QStringList notices = noticeTexts();
        QCOMPARE(notices.size(), 1);
        QVERIFY2(notices.first().startsWith(QStringLiteral("Range.xml cannot be read (")), qPrintable(notices.first()));
        // init removes only a file, so the directory is removed here.
        QVERIFY(QDir(path).removeRecursively());
    }

    void getRangeOutsideAFillIsUnset()
    {
        // The factory galvo ranges give workSize 0 to 1000, but a lookup by name on the manager
        // itself returns all zeros.
        const MkRange range = freshManager()->getRange(QStringLiteral("workSize"));
        compareRange(range, 0, 0, 0);
    }

    void penRangeByName()
    {
        const MkPenParamRange pen = freshManager()->getPenRange();
        compareRange(pen.getRange(QStringLiteral("ChangeCornerDelay")), 0, 1000, 0);
        compareRange(pen.getRange(QStringLiteral("JumpSpeed")), 200, 5000, 0);
        // An unknown name gives an all-zero range rather than failing.
        compareRange(pen.getRange(QStringLiteral("NoSuchPen")), 0, 0, 0);
    }

    void clamp()
    {
        MkMessageLog log;
        int i = 7;
        // 7 is above max 5, so it becomes the min, and the min 1.9 is truncated to 1 for an int.
        clampToRange(i, MkRange(1.9f, 5, 0));
        QCOMPARE(i, 1);
        float inside = 250.5f;
        clampToRange(inside, MkRange(200, 5000, 0));
        QCOMPARE(inside, 250.5f);
        float above = 6000;
        clampToRange(above, MkRange(200, 5000, 0));
        // An out-of-range value goes to the min, never to the nearer max: 6000 becomes 200.
        QCOMPARE(above, 200.0f);
        double below = -0.5;
        clampToRange(below, MkRange(0, 1, 0));
        QCOMPARE(below, 0.0);
        double nan = qQNaN();
        clampToRange(nan, MkRange(0, 1, 0));
        // NaN fails no comparison, so it stays NaN and is not logged; only the three other
        // out-of-range values are.
        QVERIFY(qIsNaN(nan));
        QCOMPARE(log.all().size(), 3);
        QCOMPARE(log.count(QStringLiteral("Z540.LogMkFlyParam: check fly param wrong")), 3);
    }

    // Range.xml may hold any number: a minimum no int can hold is held to
    // int's range where an int parameter takes it.
    void intValuesOfAnyRange_data()
    {
        QTest::addColumn<float>("min");
        QTest::addColumn<int>("expected");
        // Truncation goes toward zero, so -1.9 gives -1.
        QTest::newRow("fraction") << -1.9f << -1;
        QTest::newRow("beyond int") << 1e10f << std::numeric_limits<int>::max();
        QTest::newRow("below int") << -1e10f << std::numeric_limits<int>::min();
        QTest::newRow("infinite") << float(qInf()) << std::numeric_limits<int>::max();
        // NaN maps to 0; infinity and out-of-int values saturate at int's limits.
        QTest::newRow("not a number") << float(qQNaN()) << 0;
    }

    void intValuesOfAnyRange()
    {
        QFETCH(float, min);
        QFETCH(int, expected);
        QCOMPARE(truncatedToInt(min), expected);
        MkMessageLog log;
        int above = 7;
        // A max of -2e10 lies below every min in the rows, so 7 is always out of range and takes
        // the truncated min.
        clampToRange(above, MkRange(min, -2e10f, 0));
        QCOMPARE(above, expected);
    }

    // Range files that once broke the loader or the checks after it, kept by
    // the range fuzz target: each loads, and the factory settings load after it.
    void rangeFilesThatOnceFailedLoad()
    {
        // MK_SOURCE_DIR comes from the build, so the stored inputs are read from the source tree
        // rather than the build folder.
        const QDir folder(QStringLiteral(MK_SOURCE_DIR "/fuzz/range/regressions"));
        const QStringList names = folder.entryList(QDir::Files);
        QVERIFY(!names.isEmpty());
        MkMessageLog log;
        for (const QString &name : names) {
            QFile input(folder.filePath(name));
            QVERIFY(input.open(QIODevice::ReadOnly));
            writeRangeFile(input.readAll());
            const MkParamRangeManager::LoadStatus status = freshManager()->loadStatus();
            // Each stored input either loads or falls back as damaged; no other status is
            // accepted.
            QVERIFY2(status == MkParamRangeManager::Loaded || status == MkParamRangeManager::FactoryDamaged,
                     qPrintable(name));
            MkSettingsManager::release();
            // The folder holds no settings file, so the settings manager takes the FactoryNoFile
            // path and checks its values against the ranges just loaded.
            QCOMPARE(MkSettingsManager::getInstance()->load(), MkSettingsManager::FactoryNoFile);
            MkSettingsManager::release();
        }
        // A pen power minimum of 1e10 makes fresh and out-of-range pens as
        // strong as an int allows, not undefined.
        writeRangeFile(QByteArray("<range><properties name=\"pen\">"
                                  "<param name=\"LaserPower\" min=\"1e10\" max=\"100\" decimal=\"0\"/>"
                                  "</properties></range>"));
        freshManager();
        std::map<int, MkPenParam> pens;
        initPenParams(pens);
        // initPenParams takes the power min from the ranges just loaded, so pen 1 gets 1e10
        // truncated to int's maximum.
        QCOMPARE(pens.at(1).getLaserPower(), std::numeric_limits<int>::max());
    }
};

QTEST_MAIN(tst_MkParamRangeManager)
#include "tst_MkParamRangeManager.moc"
