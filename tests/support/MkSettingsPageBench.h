#ifndef MKSETTINGSPAGEBENCH_H
#define MKSETTINGSPAGEBENCH_H

#include "MkMarkTestBench.h"
#include "MkParamRangeManager.h"
#include "MkSendPenParam.h"
#include "MkSettingsManager.h"

#include <QFile>
#include <QRegularExpression>
#include <QtTest>

// A settings page's world: "device_z540" on the fake controller, the factory
// Range.xml and settings in a temporary program folder, freshly loaded
// singletons and a written settings file to compare against.
//     MkSettingsPageBench bench;
//     QVERIFY(bench.start());
//     page.Load(); page.save();
//     QVERIFY(!bench.saved());
class MkSettingsPageBench
{
public:
    bool start()
    {
        if (!marking.start())
            return false;
        reload();
        return markSaved();
    }

    // Fresh singletons read from the program folder.
    void reload()
    {
        MkParamRangeManager::release();
        MkParamRangeManager::getInstance()->load();
        MkSettingsManager::release();
        MkSettingsManager::getInstance()->load();
    }

    // Replaces one Range.xml entry of a group and reads the ranges again.
    bool setRange(const QString &name, const QString &min, const QString &max, const QString &decimal)
    {
        QFile file(MkProgramFolder::filePath(QStringLiteral("Range.xml")));
        if (!file.open(QIODevice::ReadOnly))
            return false;
        QString xml = QString::fromUtf8(file.readAll());
        file.close();
        const QRegularExpression entry(QStringLiteral("<param [^>]*name=\"%1\"[^>]*/>").arg(name));
        if (!xml.contains(entry))
            return false;
        xml.replace(entry, QStringLiteral("<param min=\"%1\" decimal=\"%2\" max=\"%3\" name=\"%4\"/>")
                               .arg(min, decimal, max, name));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        file.write(xml.toUtf8());
        file.close();
        return MkParamRangeManager::getInstance()->load() == MkParamRangeManager::Loaded;
    }

    // Saves the store as it stands, keeps the file's bytes, then removes the
    // file and forgets the frames, so that saved() tells about what comes after.
    bool markSaved()
    {
        if (MkSettingsManager::getInstance()->save() != MkSettingsManager::Saved)
            return false;
        if (!QTest::qWaitFor([this] { return marking.commands().contains(QStringLiteral("09")); },
                             MkMarkTestBench::WaitMs))
            return false;
        settle();
        marking.controller.clearRecords();
        fileBytes = settingsFile();
        return QFile::remove(MkSettingsManager::settingsFilePath());
    }

    // Reads the settings file back into the store, as at the next login.
    static bool readBack()
    {
        return MkSettingsManager::getInstance()->load() == MkSettingsManager::Loaded;
    }

    static QByteArray settingsFile()
    {
        QFile file(MkSettingsManager::settingsFilePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // True when the settings went out since markSaved: the parameter frames
    // reached the controller and the settings file was rewritten with the
    // store. False when neither happened; a test failure when
    // only one did.
    bool saved()
    {
        // The file is written at once, the frames go through the link's
        // thread: once the file is there, give a busy machine time to send.
        const bool sent = QTest::qWaitFor([this] { return marking.commands().contains(QStringLiteral("09")); },
                                          QFile::exists(MkSettingsManager::settingsFilePath()) ? MkMarkTestBench::WaitMs
                                                                                               : 300);
        if (sent)
            settle();
        const bool written = QFile::exists(MkSettingsManager::settingsFilePath());
        if (sent != written) {
            QTest::qFail(sent ? "frames sent but the file kept" : "file written but nothing sent", __FILE__, __LINE__);
            return false;
        }
        return sent;
    }

    // Waits until every frame handed to the link has reached the controller
    // (a save hands all of its frames at once).
    void settle()
    {
        (void)QTest::qWaitFor(
            [this] {
                if (marking.device->link()->queuedFrames() > 0)
                    return false;
                const QList<MkFakeController::Record> received = marking.controller.records();
                return received.isEmpty() || quint16(received.last().sequence + 1) == MkLinkState::sequence();
            },
            MkMarkTestBench::WaitMs);
    }

    // The pen frame last sent, to compare with MkSendPenParam's package of the store.
    QByteArray lastPenFrame() const
    {
        const QList<QByteArray> payloads = marking.controller.payloads();
        for (int i = payloads.size() - 1; i >= 0; --i) {
            if (payloads.at(i).mid(1, 1) == QByteArray(1, 0x09))
                return payloads.at(i);
        }
        return QByteArray();
    }

    // How many saves went out since markSaved (each sends one pen frame).
    int saveCount() const { return marking.commands().count(QStringLiteral("09")); }

    MkMarkTestBench marking;
    QByteArray fileBytes;
};

#endif // MKSETTINGSPAGEBENCH_H
