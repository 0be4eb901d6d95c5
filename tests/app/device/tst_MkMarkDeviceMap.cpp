/*
 * Tests the mark-device registry through createMarkDevice, findMarkDevice and removeMarkDevice,
 * with a RecordingDevice that counts its init, uninit and send calls. Every test starts from a
 * released registry, so getInstance must bring the map up before anything can be created or found.
 * The last test ties the registry to MkSettingsManager::save, which writes the user file only once
 * a registered device has been sent the pen parameters.
 */
#include "MkAbstractMarkDevice.h"
#include "MkMarkDeviceMap.h"
#include "MkParamRangeManager.h"
#include "MkProgramFolder.h"
#include "MkSettingsManager.h"

#include <QPointer>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Records what the registry does with it.
class RecordingDevice : public MkAbstractMarkDevice
{
public:
    bool initDevice() override
    {
        ++inits;
        return true;
    }
    void uninitDevice() override { ++uninits; }
    void sendPenParams() override { ++sends; }
    int inits = 0;
    int uninits = 0;
    int sends = 0;
};

// Set by each creator call so a test can reach the concrete device behind the base pointer; reset
// in init.
RecordingDevice *lastCreated = nullptr;
} // namespace

// The registry that finds the one mark device by name.
class tst_MkMarkDeviceMap : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Registered once for the whole run. The registration outlives release, since later tests
        // create by this name after init has released the map.
        MkMarkDeviceMap::registerCreator("device_test", [] {
            lastCreated = new RecordingDevice;
            return lastCreated;
        });
    }

    void init()
    {
        // Releasing before each test means every test begins with no map and no devices.
        MkMarkDeviceMap::release();
        lastCreated = nullptr;
    }

    void withoutTheMapNothingHappens()
    {
        QCOMPARE(createMarkDevice("device_test"), nullptr);
        QCOMPARE(lastCreated, nullptr);
        QCOMPARE(findMarkDevice("device_test"), nullptr);
        // Removing with no map does nothing, and it does not bring the map into being either.
        removeMarkDevice("device_test");
        QCOMPARE(MkMarkDeviceMap::existing(), nullptr);
    }

    void createFindRemove()
    {
        MkMarkDeviceMap::getInstance();
        MkAbstractMarkDevice *device = createMarkDevice("device_test");
        QVERIFY(device);
        // Creating a device also initialises it, exactly once.
        QCOMPARE(lastCreated->inits, 1);
        QCOMPARE(findMarkDevice("device_test"), device);

        QPointer<MkAbstractMarkDevice> watch(device);
        // Removal deletes the device, so the QPointer turns null. The second removal of the now
        // absent name does nothing.
        removeMarkDevice("device_test");
        QVERIFY(watch.isNull());
        QCOMPARE(findMarkDevice("device_test"), nullptr);
        removeMarkDevice("device_test");
    }

    void creatingTwiceKeepsTheSecond()
    {
        MkMarkDeviceMap::getInstance();
        createMarkDevice("device_test");
        RecordingDevice *first = lastCreated;
        // A second create replaces the map entry but neither uninitialises nor deletes the first
        // device, so the test deletes that one itself.
        MkAbstractMarkDevice *second = createMarkDevice("device_test");
        QCOMPARE(findMarkDevice("device_test"), second);
        QCOMPARE(first->uninits, 0);
        delete first;
    }

    void anUnknownNameCreatesNothing()
    {
        MkMarkDeviceMap::getInstance();
        // A name with no creator gives null and leaves no entry behind.
        QCOMPARE(createMarkDevice("device_unknown"), nullptr);
        QCOMPARE(findMarkDevice("device_unknown"), nullptr);
    }

    // The registry lets the settings store save only through the controller's
    // device: the store sends first, and writes nothing without the device.
    void theSettingsStoreSavesThroughTheControllersDevice()
    {
        QTemporaryDir folder;
        MkProgramFolder::setPath(folder.path());
        MkParamRangeManager::getInstance()->load();
        MkSettingsManager *store = MkSettingsManager::getInstance();
        store->load();
        const QString file = MkProgramFolder::filePath(QStringLiteral("user-0_Setting"));

        // A save before the map exists and another with a map but no device both write nothing.
        store->save();
        MkMarkDeviceMap::getInstance();
        store->save();
        QVERIFY(!QFile::exists(file));

        MkMarkDeviceMap::registerCreator("device_z540", [] {
            lastCreated = new RecordingDevice;
            return lastCreated;
        });
        QVERIFY(createMarkDevice("device_z540"));
        store->save();
        QCOMPARE(lastCreated->sends, 1);
        // Removing the file proves it was written and clears the way for the last check.
        QVERIFY(QFile::remove(file));

        // After release there is no device again, so save writes nothing.
        MkMarkDeviceMap::release();
        store->save();
        QVERIFY(!QFile::exists(file));
    }

    void cleanupTestCase() { MkMarkDeviceMap::release(); }
};

QTEST_MAIN(tst_MkMarkDeviceMap)
#include "tst_MkMarkDeviceMap.moc"
