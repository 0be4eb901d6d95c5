/*
 * Keeps the live machine records and moves them between the user's settings file, the factory
 * resource and memory. load reads into a separate manager, falls back to the factory data when the
 * file is missing or damaged, copies the result over with takeRecords and checks every record.
 * save runs the before-save hook, refuses when the logged-in account is not the one loaded, and
 * builds the bytes in memory before MkSafeFile writes them. read and write fix the layout: pen
 * count, pens, then fly, galvo, laser, red, screen, system.
 */
#include "MkSettingsManager.h"

#include "MkAccountName.h"
#include "MkAccountsFile.h"
#include "MkLogging.h"
#include "MkOperatorNotice.h"
#include "MkProgramFolder.h"
#include "MkSafeFile.h"
#include "MkSystemError.h"

#include <QDataStream>
#include <QFile>
#include <QFileInfo>

MK_LOGGING_CATEGORY(MkSettingsManager)

namespace {
const char factorySettings[] = ":/Resources/Default";
// read sets this type on the laser record whatever the stream held.
const int fiberLaser = 2;

MkSettingsManager::BeforeSave &beforeSave()
{
    static MkSettingsManager::BeforeSave hook;
    return hook;
}

// Keeps a damaged settings file for inspection instead of overwriting it.
void moveAside(const QString &path)
{
    const QString aside = path + QStringLiteral(".bad");
    // An older .bad copy is removed first, because QFile::rename fails when the target exists.
    QFile::remove(aside);
    if (!QFile::rename(path, aside))
        qCWarning(lcMk) << "cannot move the damaged settings file aside" << path;
}
} // namespace

MkSettingsManager::MkSettingsManager()
    : QObject(nullptr)
{
}

MkSettingsManager::~MkSettingsManager() = default;

void MkSettingsManager::setPens(const MkPenMap &value)
{
    if (&value == &pens)
        return;
    // New pen objects: connections to the old pens end with them.
    MkPenMap copy(value);
    pens.swap(copy);
}

void MkSettingsManager::setBeforeSave(BeforeSave hook)
{
    beforeSave() = std::move(hook);
}

int MkSettingsManager::galvoAxisFlags()
{
    const MkGalvoParam *galvo = getInstance()->getGalvoParam();
    // For example, swapped axes with Y reversed give 1 | 4 = 5.
    int flags = 0;
    if (galvo->isXYSwap())
        flags |= 1;
    if (galvo->isXReverse())
        flags |= 2;
    if (galvo->isYReverse())
        flags |= 4;
    return flags;
}

MkPenParam MkSettingsManager::factoryPen(int number)
{
    // Read once per process into a throwaway manager; a damaged resource leaves the map empty,
    // because read clears the pens on a stream error.
    static const MkPenMap factoryPens = []() {
        MkSettingsManager factory;
        QFile file(QString::fromLatin1(factorySettings));
        if (!file.open(QIODevice::ReadOnly) || !factory.readFrom(file))
            qCWarning(lcMk) << "factory settings missing from the resources";
        return factory.pens;
    }();
    const auto it = factoryPens.find(number);
    if (it != factoryPens.end())
        return it->second;
    // A number not found gives the last pen in the map's order; an empty map gives a default pen.
    return factoryPens.empty() ? MkPenParam() : factoryPens.rbegin()->second;
}

QString MkSettingsManager::currentAccount()
{
    const QString user = MkAccountsFile::currentLogin();
    // An empty login maps to user-0, so there is a settings file even when no one is logged in.
    return user.isEmpty() ? QStringLiteral("user-0") : user;
}

QString MkSettingsManager::settingsFilePath()
{
    return settingsFilePath(currentAccount());
}

QString MkSettingsManager::settingsFilePath(const QString &account)
{
    const QString path = MkProgramFolder::filePath(MkAccountName::settingsFileName(account));
    // Callers treat the empty path as no file: load falls back to the factory data, and save
    // refuses with a notice.
    if (!MkAccountName::isValid(account) || !MkProgramFolder::contains(path)) {
        qCWarning(lcMk) << "refusing a settings file outside the program folder";
        return QString();
    }
    return path;
}

bool MkSettingsManager::read(QDataStream &stream)
{
    // A pen is stored only when its number and record both came through; any stream error ends the
    // loop and drops every pen read so far, so a huge count on a short file stops early.
    pens.clear();
    quint32 count = 0;
    stream >> count;
    for (quint32 i = 0; i < count && stream.status() == QDataStream::Ok; ++i) {
        qint32 number = 0;
        MkPenParam pen;
        stream >> number >> pen;
        if (stream.status() == QDataStream::Ok)
            pens[number] = pen;
    }
    if (stream.status() != QDataStream::Ok)
        pens.clear();

    // The records are read even after a pen failure, and read always returns true, so callers test
    // the stream status, as readFrom does.
    stream >> fly >> galvo >> laser >> red >> screen >> system;
    laser.setLaserType(fiberLaser);
    return true;
}

void MkSettingsManager::write(QDataStream &stream)
{
    stream << quint32(pens.size());
    // Pens are written from the highest number down; read stores them by number, so the order does
    // not matter on reading.
    for (auto it = pens.crbegin(); it != pens.crend(); ++it)
        stream << qint32(it->first) << it->second;
    stream << fly << galvo << laser << red << screen << system;
}

bool MkSettingsManager::readFrom(QIODevice &device)
{
    QDataStream stream(&device);
    // Reading and writing pin the same stream version, so the file layout does not follow the Qt
    // version in use.
    stream.setVersion(QDataStream::Qt_5_9);
    read(stream);
    return stream.status() == QDataStream::Ok;
}

void MkSettingsManager::takeRecords(const MkSettingsManager &other)
{
    setPens(other.pens);
    fly = other.fly;
    galvo = other.galvo;
    laser = other.laser;
    red = other.red;
    screen = other.screen;
    system = other.system;
}

MkSettingsManager::LoadStatus MkSettingsManager::load()
{
    const QString account = currentAccount();
    const QString path = settingsFilePath(account);
    // Reading into a separate manager leaves the live records untouched on LoadFailed; only
    // takeRecords replaces them.
    MkSettingsManager loaded;
    LoadStatus outcome = Loaded;

    if (!path.isEmpty() && QFile::exists(path)) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            qCWarning(lcMk) << "cannot open" << path << file.errorString();
            MkOperatorNotice::post([name = QFileInfo(path).fileName(), error = file.errorString()] {
                return tr("%1 cannot be read (%2): the settings in use stay.").arg(name, MkSystemError::text(error));
            });
            return loadStatus = LoadFailed;
        }
        const bool whole = loaded.readFrom(file);
        file.close();
        if (!whole) {
            qCWarning(lcMk) << "settings file damaged, using the factory settings:" << path;
            // A damaged file is kept aside and the operator is told; load goes on with the factory
            // data.
            moveAside(path);
            MkOperatorNotice::post([name = QFileInfo(path).fileName()] {
                return tr("%1 was damaged: the factory settings are in use (kept as %1.bad).").arg(name);
            });
            outcome = FactoryDamaged;
        }
    } else {
        outcome = FactoryNoFile;
    }

    // Both a missing and a damaged file fall through to the factory resource; a damaged resource
    // is only logged, and whatever it gave is used.
    if (outcome != Loaded) {
        QFile factory(QString::fromLatin1(factorySettings));
        if (!factory.open(QIODevice::ReadOnly)) {
            qCWarning(lcMk) << "factory settings missing from the resources";
            return loadStatus = LoadFailed;
        }
        if (!loaded.readFrom(factory))
            qCWarning(lcMk) << "factory settings damaged";
    }

    takeRecords(loaded);
    // save compares this with the logged-in account before writing.
    owner = account;
    // Every record is checked against its ranges, whichever source it came from.
    checkFlyParam(fly);
    checkGalvoParam(galvo);
    checkLaserParam(laser);
    checkRedParam(red);
    checkPenParams(pens);
    return loadStatus = outcome;
}

MkSettingsManager::SaveStatus MkSettingsManager::save()
{
    // No hook and a hook returning false both give NoDevice, with nothing written.
    if (!beforeSave() || !beforeSave()())
        return saveStatus = NoDevice;

    const QString account = currentAccount();
    // A null owner, before any load, lets any account save.
    if (!owner.isNull() && owner != account) {
        qCWarning(lcMk) << "settings not saved: loaded for" << owner << "while" << account << "is logged in";
        MkOperatorNotice::post([loadedFor = owner, account] {
            return tr("The settings were not saved: those in use were loaded for %1, not for %2.").arg(loadedFor, account);
        });
        return saveStatus = SaveFailed;
    }
    const QString path = settingsFilePath(account);
    if (path.isEmpty()) {
        MkOperatorNotice::post([] { return tr("The settings were not saved: the user name cannot name a file."); });
        return saveStatus = SaveFailed;
    }
    // Serialising to memory first means a stream failure never touches the file.
    QByteArray content;
    QDataStream stream(&content, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_5_9);
    write(stream);
    QString reason;
    if (stream.status() != QDataStream::Ok)
        reason = tr("the settings could not be written to memory");
    if (!reason.isEmpty() || !MkSafeFile::write(path, content, &reason, MkSafeFile::OwnerOnly)) {
        qCWarning(lcMk) << "settings not saved:" << reason;
        MkOperatorNotice::post([reason] { return tr("The settings were not saved: %1.").arg(reason); });
        return saveStatus = SaveFailed;
    }
    return saveStatus = Saved;
}
