/*
 * Tests the MkSettingsManager singleton: loading a user's settings file or the built-in factory
 * settings, saving only after the before-save hook reports a send, naming the file from the
 * current login, and setting aside damaged files. The file holds a pen count and 16 numbered pens,
 * then the fly, galvo, laser, red, screen and system records back to back. init clears the hook,
 * releases the singleton and deletes every file in the program folder except Range.xml. Each slot
 * thus starts with no settings file, no login and a fresh store.
 */
#include "MkMessageLog.h"
#include "MkParamRangeManager.h"
#include "MkProgramFolder.h"
#include "MkSettingsManager.h"

#include <QDir>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "StreamBytes.h"

using namespace StreamBytes;

namespace {
QByteArray factoryBytes()
{
    QFile file(QStringLiteral(":/Resources/Default"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Offsets in a settings file of 16 pens.
const int penOneOffset = 4 + 15 * 73;
// The pen section is a 4-byte count plus 16 entries of 73 bytes, each a 4-byte number and a
// 69-byte pen: 4 + 16 × 73 = 1172, and pen 1, the last entry, sits at 4 + 15 × 73. Each later
// offset adds the previous record's size: 1172 + 135 = 1307, + 76 = 1383, + 88 = 1471, + 45 =
// 1516, + 7 = 1523.
const int flyOffset = 1172;
const int galvoOffset = 1307;
const int laserOffset = 1383;
const int redOffset = 1471;
const int screenOffset = 1516;
const int systemOffset = 1523;
} // namespace

// The settings store: the factory settings, the per-user file, saving
// after the before-save hook, and damaged files.
class tst_MkSettingsManager : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir root;
    // The program folder is a bin folder inside root, so a name leading one level up would land in
    // root, where the test looks for it.
    QString folder;
    // Counts calls of the before-save hook installed by plugDevice.
    int sends = 0;

    MkSettingsManager *store() { return MkSettingsManager::getInstance(); }

    // user-0 is the file name used when no login is recorded.
    QString settingsFile(const QString &user = QStringLiteral("user-0")) const
    {
        return QDir(folder).filePath(user + QStringLiteral("_Setting"));
    }

    void writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // QVERIFY here returns from this helper only, not from the calling slot.
        file.write(bytes);
    }

    QByteArray readFile(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    void setCurrentLogin(const QString &name)
    {
        QSettings accounts(QDir(folder).filePath(QStringLiteral("Permission.ini")), QSettings::IniFormat);
        // Written when accounts goes out of scope.
        accounts.setValue(QStringLiteral("Login/CurrentLogin"), name);
    }

    // Stands in for the device layer: counts the sends to the controller.
    void plugDevice()
    {
        MkSettingsManager::setBeforeSave([this] {
            ++sends;
            // Returning true tells the store the send succeeded.
            return true;
        });
    }

private slots:
    void initTestCase()
    {
        QVERIFY(root.isValid());
        folder = root.filePath(QStringLiteral("bin"));
        QVERIFY(QDir().mkpath(folder));
        MkProgramFolder::setPath(folder);
        MkParamRangeManager::getInstance()->load();
    }

    void init()
    {
        MkSettingsManager::setBeforeSave(nullptr);
        sends = 0;
        // Dropping the instance makes the next store() call build a fresh one, so no records carry
        // over.
        MkSettingsManager::release();
        QDir dir(folder);
        for (const QString &name : dir.entryList(QDir::Files))
            if (name != QLatin1String("Range.xml"))
                dir.remove(name);
    }

    void factorySettingsHaveTheFileLayout()
    {
        const QByteArray bytes = factoryBytes();
        // 1529 = systemOffset 1523 + 6 system bytes.
        QCOMPARE(bytes.size(), 1529);
        QCOMPARE(int32At(bytes, 0), 16);
        // Pens are stored from 16 down: the first entry's number is 16 with run speed 200, and pen
        // 1 at the end has power 50.
        QCOMPARE(int32At(bytes, 4), 16);
        QCOMPARE(int32At(bytes, 4 + 4 + 8), 200);                 // pen 16 RunSpeed
        QCOMPARE(int32At(bytes, penOneOffset), 1);
        QCOMPARE(int32At(bytes, penOneOffset + 4), 50);            // LaserPower
        QCOMPARE(int32At(bytes, penOneOffset + 4 + 8), 2000);      // RunSpeed
        QCOMPARE(bytes.at(penOneOffset + 4 + 36), char(1));        // ChangeCornerDelay
        QCOMPARE(int32At(bytes, penOneOffset + 4 + 41), 4000);     // JumpSpeed
        QCOMPARE(int32At(bytes, penOneOffset + 4 + 65), 400);      // MinJumpDelay

        QCOMPARE(bytes.mid(flyOffset, 2), QByteArray("\x00\x01", 2));
        QCOMPARE(bytes.at(flyOffset + 18), char(1));
        QCOMPARE(bytes.at(flyOffset + 35), char(1));
        QCOMPARE(int32At(bytes, flyOffset + 126), 1500);
        QCOMPARE(int32At(bytes, flyOffset + 131), 1);

        QCOMPARE(int32At(bytes, galvoOffset), 60);
        QCOMPARE(int32At(bytes, galvoOffset + 4), 60);
        QCOMPARE(bytes.at(galvoOffset + 75), char(1));

        QCOMPARE(int32At(bytes, laserOffset), 2);
        QCOMPARE(doubleAt(bytes, laserOffset + 9), 1.0);
        QCOMPARE(int32At(bytes, laserOffset + 37), 8000);
        QCOMPARE(int32At(bytes, laserOffset + 41), 31);
        QCOMPARE(bytes.at(laserOffset + 45), char(1));
        QCOMPARE(int32At(bytes, laserOffset + 46), 8000);
        QCOMPARE(int32At(bytes, laserOffset + 50), 8000);
        QCOMPARE(bytes.at(laserOffset + 54), char(1));
        QCOMPARE(bytes.at(laserOffset + 74), char(1));
        QCOMPARE(bytes.at(laserOffset + 79), char(1));
        QCOMPARE(int32At(bytes, laserOffset + 80), 1);
        QCOMPARE(int32At(bytes, laserOffset + 84), 1);

        QCOMPARE(bytes.mid(redOffset, 45), QByteArray(45, '\0'));
        QCOMPARE(bytes.mid(screenOffset, 7), QByteArray(7, '\0'));
        // All-zero system bytes mean a language length of 0, an empty string, unlike the null one
        // a default record writes.
        QCOMPARE(bytes.mid(systemOffset), QByteArray(6, '\0'));
    }

    void firstLoadReadsTheFactorySettingsAndWritesNothing()
    {
        QCOMPARE(store()->load(), MkSettingsManager::FactoryNoFile);
        QCOMPARE(store()->lastLoadStatus(), MkSettingsManager::FactoryNoFile);
        QCOMPARE(store()->getPens()->size(), size_t(16));
        QCOMPARE(store()->getPens()->at(1).getLaserPower(), 50);
        QCOMPARE(store()->getPens()->at(16).getLaserPower(), 1);
        QCOMPARE(store()->getFlyParam()->getRedRunSpeed(), 1500);
        QCOMPARE(store()->getLaserParam()->getCloseTime(1), 31);
        QVERIFY(store()->getSystemParam()->getLanguage().isEmpty());
        // Loading the factory settings does not create the user's file.
        QVERIFY(!QFile::exists(settingsFile()));
    }

    void saveWithoutTheDeviceWritesNothing()
    {
        store()->load();
        // Without a hook, or with one returning false, save reports NoDevice and writes nothing.
        QCOMPARE(store()->save(), MkSettingsManager::NoDevice);
        MkSettingsManager::setBeforeSave([] { return false; });
        QCOMPARE(store()->save(), MkSettingsManager::NoDevice);
        QCOMPARE(store()->lastSaveStatus(), MkSettingsManager::NoDevice);
        QVERIFY(!QFile::exists(settingsFile()));
    }

    void saveSendsThenWritesTheFactoryBytesBack()
    {
        plugDevice();
        store()->load();
        QCOMPARE(store()->save(), MkSettingsManager::Saved);
        QCOMPARE(sends, 1);
        // Saving unchanged factory values reproduces the resource byte for byte, and the next load
        // finds the file.
        QCOMPARE(readFile(settingsFile()), factoryBytes());
        QCOMPARE(store()->load(), MkSettingsManager::Loaded);
    }

    void theCurrentLoginNamesTheFile()
    {
        plugDevice();
        setCurrentLogin(QStringLiteral("alice"));
        store()->load();
        store()->getGalvoParam()->setWorkSize(80);
        store()->save();
        QVERIFY(QFile::exists(settingsFile(QStringLiteral("alice"))));
        QVERIFY(!QFile::exists(settingsFile()));

        MkSettingsManager::release();
        // After a release the login is still alice, so the load reads alice's file back.
        store()->load();
        QCOMPARE(store()->getGalvoParam()->getWorkSize(), 80);
    }

    // The records loaded for one account never reach another account's
    // file: once the login names someone else, only a load for them lets
    // the store save again.
    void theRecordsStayWithTheirAccount()
    {
        plugDevice();
        setCurrentLogin(QStringLiteral("alice"));
        store()->load();
        store()->getGalvoParam()->setWorkSize(80);
        QCOMPARE(store()->save(), MkSettingsManager::Saved);

        setCurrentLogin(QStringLiteral("bob"));
        MkMessageLog log;
        // The login changed without a load, so alice's records are refused rather than written to
        // bob's file.
        QCOMPARE(store()->save(), MkSettingsManager::SaveFailed);
        QVERIFY(!QFile::exists(settingsFile(QStringLiteral("bob"))));
        QCOMPARE(log.count(QStringLiteral("Z540.LogMkSettingsManager: settings not saved: loaded for \"alice\" while \"bob\" is logged in")), 1);

        // A load for bob finds no file and takes the factory records, work size 60; after that,
        // saving is allowed again.
        QCOMPARE(store()->load(), MkSettingsManager::FactoryNoFile);
        QCOMPARE(store()->save(), MkSettingsManager::Saved);
        QVERIFY(QFile::exists(settingsFile(QStringLiteral("bob"))));
        QCOMPARE(store()->getGalvoParam()->getWorkSize(), 60);
    }

    void aNameLeadingOutOfTheProgramFolderIsRefused()
    {
        plugDevice();
        setCurrentLogin(QStringLiteral("../escape"));
        MkMessageLog log;
        // The name is refused, so the load falls back to the factory pens.
        store()->load();
        QCOMPARE(store()->getPens()->at(1).getLaserPower(), 50);
        store()->save();
        QVERIFY(!QFile::exists(root.filePath(QStringLiteral("escape_Setting"))));
        QVERIFY(log.count(QStringLiteral("Z540.LogMkSettingsManager: refusing a settings file outside the program folder")) >= 1);
    }

    void aNamedAccountsFileStaysInTheProgramFolder_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<bool>("hasFile");
        QTest::newRow("plain name") << "alice" << true;
        QTest::newRow("Chinese name") << QString::fromUtf8("操作员") << true;
        QTest::newRow("parent folder") << "../x" << false;
        QTest::newRow("dots alone") << ".." << false;
        QTest::newRow("backslash") << "a\\b" << false;
        QTest::newRow("empty") << "" << false;
        // Names matching the accounts file's group names with their case changed are refused too.
        QTest::newRow("the accounts group") << "accountgroup" << false;
        QTest::newRow("the login group") << "LOGIN" << false;
    }

    void aNamedAccountsFileStaysInTheProgramFolder()
    {
        QFETCH(QString, account);
        QFETCH(bool, hasFile);
        // A refused name gives an empty path.
        QCOMPARE(MkSettingsManager::settingsFilePath(account), hasFile ? settingsFile(account) : QString());
    }

    void theLaserTypeIsAlwaysFiber()
    {
        QByteArray bytes = factoryBytes();
        // A laser type of 3 in the file is loaded as 2.
        putInt32(bytes, laserOffset, 3);
        writeFile(settingsFile(), bytes);
        store()->load();
        QCOMPARE(store()->getLaserParam()->getLaserType(), 2);
    }

    void wrongPenSectionsAreRebuilt_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QByteArray fifteen = factoryBytes();
        putInt32(fifteen, 0, 15);
        // Count 15, with the first entry (pen 16) removed.
        fifteen.remove(4, 73);
        QByteArray zeroToFifteen = factoryBytes();
        for (int i = 0; i < 16; ++i)
            putInt32(zeroToFifteen, 4 + i * 73, 15 - i);
        QByteArray twice = factoryBytes();
        // Pen 16's entry is renumbered 15, so 15 appears twice.
        putInt32(twice, 4, 15);
        QTest::newRow("15 pens") << fifteen;
        QTest::newRow("pens 0 to 15") << zeroToFifteen;
        QTest::newRow("one number twice") << twice;
    }

    void wrongPenSectionsAreRebuilt()
    {
        QFETCH(QByteArray, bytes);
        writeFile(settingsFile(), bytes);
        MkMessageLog log;
        store()->load();
        QCOMPARE(store()->getPens()->size(), size_t(16));
        // The rebuilt pens hold the defaults, power 1 and run speed 200, instead of pen 1's
        // factory values; the file stays in place rather than being set aside.
        QCOMPARE(store()->getPens()->at(1).getLaserPower(), 1);
        QCOMPARE(store()->getPens()->at(1).getRunSpeed(), 200);
        QCOMPARE(log.count(QStringLiteral("Z540.LogMkPenParam: \"pen param wrong\"")), 1);
        QCOMPARE(log.count(QStringLiteral("Z540.LogMkPenParam: \"init pen param\"")), 1);
        QVERIFY(QFile::exists(settingsFile()));
    }

    void damagedFilesAreSetAside_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        // 1400 falls inside the laser record, which starts at 1383.
        QTest::newRow("short") << factoryBytes().left(1400);
        QTest::newRow("huge pen count") << QByteArray("\x7f\xff\xff\xff\x00\x00", 6);
        // The language length claims more bytes than remain.
        QTest::newRow("language past the end") << factoryBytes().left(systemOffset) + QByteArray("\x00\x00\x10\x00\x00\x41", 6);
    }

    void damagedFilesAreSetAside()
    {
        QFETCH(QByteArray, bytes);
        plugDevice();
        store()->load();
        // The changed value shows that a damaged load replaces the records in memory with the
        // factory ones.
        store()->getGalvoParam()->setWorkSize(99);
        writeFile(settingsFile(), bytes);

        MkMessageLog log;
        QCOMPARE(store()->load(), MkSettingsManager::FactoryDamaged);
        QCOMPARE(store()->getGalvoParam()->getWorkSize(), 60);
        QCOMPARE(store()->getPens()->at(1).getLaserPower(), 50);
        QVERIFY(!QFile::exists(settingsFile()));
        // The damaged file is renamed with .bad, its bytes unchanged, and one log line names it.
        QCOMPARE(readFile(settingsFile() + QStringLiteral(".bad")), bytes);
        QCOMPARE(log.count(QStringLiteral("Z540.LogMkSettingsManager: settings file damaged, using the factory settings: \"%1\"").arg(settingsFile())), 1);
    }

    void fileThatCannotBeOpenedIsReported()
    {
        plugDevice();
        store()->load();
        store()->getGalvoParam()->setWorkSize(99);
        // A folder where the file should be: it can be neither read nor replaced.
        QVERIFY(QDir(folder).mkdir(QStringLiteral("user-0_Setting")));
        // LoadFailed keeps the records in memory, so work size stays 99.
        QCOMPARE(store()->load(), MkSettingsManager::LoadFailed);
        QCOMPARE(store()->getGalvoParam()->getWorkSize(), 99);
        // The hook still runs once before the write fails.
        QCOMPARE(store()->save(), MkSettingsManager::SaveFailed);
        QCOMPARE(sends, 1);
        // init removes only files, so the folder must be removed here.
        QVERIFY(QDir(folder).rmdir(QStringLiteral("user-0_Setting")));
    }

    void galvoAxisFlags()
    {
        store()->getGalvoParam()->setXReverse(true);
        store()->getGalvoParam()->setYReverse(true);
        // X and Y reverse together give 6; adding the XY swap gives 7, so the swap adds 1.
        QCOMPARE(MkSettingsManager::galvoAxisFlags(), 6);
        store()->getGalvoParam()->setXYSwap(true);
        QCOMPARE(MkSettingsManager::galvoAxisFlags(), 7);
    }

    void setPensWithItsOwnMapKeepsThePens()
    {
        store()->load();
        MkPenParam *pen = &store()->getPens()->at(4);
        QSignalSpy changed(pen, &MkPenParam::sigPenChanged);
        // Passing the store's own map leaves the pen objects in place, so the pointer and the
        // spy's connection still work.
        store()->setPens(*store()->getPens());
        QCOMPARE(&store()->getPens()->at(4), pen);
        pen->setRunSpeed(300);
        QCOMPARE(changed.count(), 1);
    }

    void aLoadMakesNewPens()
    {
        store()->load();
        int calls = 0;
        connect(&store()->getPens()->find(2)->second, &MkPenParam::sigPenChanged, [&calls] { ++calls; });
        // A load makes new pen objects, so the connection to the old pen 2 never fires; setPens
        // with a copy also replaces pen 3.
        store()->load();
        store()->getPens()->find(2)->second.setRunSpeed(300);
        MkPenMap other = *store()->getPens();
        connect(&store()->getPens()->find(3)->second, &MkPenParam::sigPenChanged, [&calls] { ++calls; });
        store()->setPens(other);
        store()->getPens()->find(3)->second.setRunSpeed(300);
        QCOMPARE(calls, 0);
    }

    void cleanupTestCase()
    {
        // The hook captures this; clearing it stops the store calling into a destroyed test
        // object.
        MkSettingsManager::setBeforeSave(nullptr);
    }
};

QTEST_MAIN(tst_MkSettingsManager)
#include "tst_MkSettingsManager.moc"
