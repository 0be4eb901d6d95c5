/*
 * Pairs each text key of Factory.ini with the function that returns its value, so the seed writer
 * and fuzz_factory can walk every key and compare the file's text with what the function yields.
 */
#ifndef MKFACTORYSETTINGS_H
#define MKFACTORYSETTINGS_H

#include "MkFactoryDefaults.h"

#include <QString>
#include <QVector>

// The text settings of Factory.ini with the reading of each, as the program
// reads them.
struct MkFactorySetting
{
    const char *key;
    // fuzz_factory calls this once before Factory.ini is written and again after, expecting the
    // file's text for key.
    QString (*read)();
};

// fuzz_factory matches entries to factory values by index across calls, so the order must stay
// fixed; Log/WebSocketPort is a number and is checked apart.
inline QVector<MkFactorySetting> mkFactoryTextSettings()
{
    return {
        {"Login/FirstRunPassword", &MkFactoryDefaults::firstAccountPassword},
        {"Network/InterfacesFile", &MkFactoryDefaults::networkInterfacesFile},
        {"Network/RestartProgram", &MkFactoryDefaults::networkRestartProgram},
        {"FileManager/SystemPartition", &MkFactoryDefaults::systemPartition},
        {"FileManager/SystemPartitionCode", &MkFactoryDefaults::systemPartitionCode},
        {"FileManager/FontFolder", &MkFactoryDefaults::fontFolder},
        {"Crash/NoticeProgram", &MkFactoryDefaults::crashNoticeProgram},
        {"Service/QuitCode", &MkFactoryDefaults::serviceQuitCode},
        {"Service/DesktopCode", &MkFactoryDefaults::serviceDesktopCode},
        {"Service/ShowBatteryCode", &MkFactoryDefaults::serviceShowBatteryCode},
        {"Service/HideBatteryCode", &MkFactoryDefaults::serviceHideBatteryCode},
    };
}

#endif // MKFACTORYSETTINGS_H
