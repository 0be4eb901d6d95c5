#ifndef MKFACTORYDEFAULTS_H
#define MKFACTORYDEFAULTS_H

#include <QString>

// Factory values that a site may override in "Factory.ini" in the program
// folder. Secrets among them are never logged or shown.
class MkFactoryDefaults
{
public:
    // The administrator account written on the first run.
    static QString firstAccountName();
    static QString firstAccountType();
    static QString firstAccountPassword();

    // Port of the log WebSocket ("Log/WebSocketPort", 1234; 0 takes any free port).
    static quint16 logSocketPort();
    // The wired network's configuration file and the program that restarts
    // the network ("Network/InterfacesFile", "Network/RestartProgram").
    static QString networkInterfacesFile();
    static QString networkRestartProgram();

    // The panel's system partition, which the file manager opens only after
    // its access code; and the folder fonts are imported into.
    static QString systemPartition();
    static QString systemPartitionCode();
    static QString fontFolder();
    // The folder removable drives are mounted in.
    static QString removableDrives();
    // The program that shows the notice after a crash ("Crash/NoticeProgram",
    // "z540-crashnotice" in the program folder).
    static QString crashNoticeProgram();

    // A typed answer against a code: equal texts only, and an empty code
    // (switched off by the site) or answer never matches.
    static bool codeMatches(const QString &typed, const QString &code);

    // The System page's service codes, compared exactly: quit the program,
    // start the desktop and quit, show and hide the battery option.
    static QString serviceQuitCode();
    static QString serviceDesktopCode();
    static QString serviceShowBatteryCode();
    static QString serviceHideBatteryCode();

private:
    MkFactoryDefaults() = delete;
    static QString value(const QString &key, const QString &factory);
};

#endif // MKFACTORYDEFAULTS_H
