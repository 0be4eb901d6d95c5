#ifndef MKSETTINGSMANAGER_H
#define MKSETTINGSMANAGER_H

#include "MkFlyParam.h"
#include "MkGalvoParam.h"
#include "MkLaserParam.h"
#include "MkPenParam.h"
#include "MkRedParam.h"
#include "MkScreenParam.h"
#include "MkSingletonTemplate.h"
#include "MkSystemParam.h"

#include <QObject>

#include <functional>

class QDataStream;
class QIODevice;

// The live machine parameters: the 16 pens and one record of each kind. They
// are loaded from and saved to the current user's settings file in the
// program folder; saving first sends them to the controller. load and save
// say what happened, for the settings pages to tell the user.
class MkSettingsManager : public QObject, public MkSingletonTemplate<MkSettingsManager>
{
    Q_OBJECT
    friend class MkSingletonTemplate<MkSettingsManager>;

public:
    enum LoadStatus {
        // The user's settings file was read.
        Loaded,
        // The user has no settings file yet: the factory settings apply.
        FactoryNoFile,
        // The user's file was damaged: it is kept as "<user>_Setting.bad"
        // and the factory settings apply.
        FactoryDamaged,
        // Nothing could be read; the records are as they were.
        LoadFailed
    };
    Q_ENUM(LoadStatus)
    enum SaveStatus {
        Saved,
        // No controller device to send the parameters to: nothing was sent
        // or written; the change is in memory only.
        NoDevice,
        // The parameters went to the controller but the file could not be written.
        SaveFailed
    };
    Q_ENUM(SaveStatus)

    MkPenMap *getPens() { return &pens; }
    MkFlyParam *getFlyParam() { return &fly; }
    MkGalvoParam *getGalvoParam() { return &galvo; }
    MkLaserParam *getLaserParam() { return &laser; }
    MkRedParam *getRedParam() { return &red; }
    MkScreenParam *getScreenParam() { return &screen; }
    MkSystemParam *getSystemParam() { return &system; }

    void setPens(const MkPenMap &value);
    void setFlyParam(const MkFlyParam &value) { fly = value; }
    void setGalvoParam(const MkGalvoParam &value) { galvo = value; }
    void setLaserParam(const MkLaserParam &value) { laser = value; }
    void setRedParam(const MkRedParam &value) { red = value; }
    void setScreenParam(const MkScreenParam &value) { screen = value; }
    void setSystemParam(const MkSystemParam &value) { system = value; }

    // Bit 0: X and Y swapped, bit 1: X reversed, bit 2: Y reversed.
    static int galvoAxisFlags();

    // The pen of that number in the factory settings (what a new user's
    // settings hold); a number they do not hold reads as their last pen.
    static MkPenParam factoryPen(int number);

    // The current user's settings file, or the factory settings when the user
    // has none or it is damaged; then every record is checked against its ranges.
    LoadStatus load();
    // Runs the before-save hook, then writes the user's file; without a hook,
    // or when the hook declines, nothing is written. The records are written
    // only to the file of the account they were loaded for: after a switch
    // of accounts whose load failed nothing is written.
    SaveStatus save();
    LoadStatus lastLoadStatus() const { return loadStatus; }
    SaveStatus lastSaveStatus() const { return saveStatus; }

    // Called first by save: sends the parameters to the controller and tells
    // whether the controller's device is there. The device registry installs
    // it while it lives and clears it (nullptr).
    typedef std::function<bool()> BeforeSave;
    static void setBeforeSave(BeforeSave hook);

    // The current login, "user-0" when there is none.
    static QString currentAccount();
    // The settings file of the current login ("user-0" when there is none);
    // empty when the name would lead outside the program folder.
    static QString settingsFilePath();
    // The settings file of a named account; empty for a name that is not a
    // valid account name or would lead outside the program folder.
    static QString settingsFilePath(const QString &account);

    virtual bool read(QDataStream &stream);
    virtual void write(QDataStream &stream);

private:
    MkSettingsManager();
    ~MkSettingsManager() override;

    // Reads a whole store from the device into this object; false when the
    // stream was short or damaged.
    bool readFrom(QIODevice &device);
    void takeRecords(const MkSettingsManager &other);

    MkPenMap pens;
    MkFlyParam fly;
    MkGalvoParam galvo;
    MkLaserParam laser;
    MkRedParam red;
    MkScreenParam screen;
    MkSystemParam system;
    // The account the records were loaded for; null before the first load.
    QString owner;
    LoadStatus loadStatus = LoadFailed;
    SaveStatus saveStatus = NoDevice;
};

#endif // MKSETTINGSMANAGER_H
