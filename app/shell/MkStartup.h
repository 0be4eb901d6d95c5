#ifndef MKSTARTUP_H
#define MKSTARTUP_H

#include <QObject>
#include <QSize>
#include <QStringList>

class QApplication;
class QSocketNotifier;
class Z540;

// Brings the program up in its fixed order once the application object
// exists, and ends it cleanly after the event loop:
//     MkStartup startup(app);
//     if (!startup.run())
//         return EXIT_FAILURE;
//     startup.end(app.exec());
// The log record type is registered before any sink exists, the splash
// before anything reports to it, the mark device before the main window
// looks it up, the style sheet before any page is built, and the item
// factories and the mark-done handler before a document or a reply needs
// them.
class MkStartup : public QObject
{
    Q_OBJECT

public:
    explicit MkStartup(QApplication &app, QObject *parent = nullptr);
    ~MkStartup() override;

    // The start-up steps up to the main window shown full screen, on the
    // application's arguments or the ones given. False when the command line
    // was refused; the reason is on the command line then.
    bool run();
    bool run(const QStringList &arguments);
    // After the loop: the main window goes, "device_z540" is removed (its link
    // thread ends), the log manager delivers what it holds and stops (its
    // WebSocket thread ends), the touch keyboard lets go of its window. Runs
    // once; the destructor runs it otherwise.
    void finish();
    // The program's end after the loop (main): what is owed goes out as
    // finish() sends it (a job file write under way ends, the link sends
    // what it queued, the log's last lines reach the disk), then the
    // process ends with code, leaving to the system what it takes back
    // with the process: the main window is not taken apart (the scenes of
    // large jobs, and undo steps keeping the items of earlier ones, take
    // seconds to free). Never returns.
    [[noreturn]] void end(int code);
    // Test seam: runs last before the process ends (nullptr: nothing).
    static void setBeforeExit(void (*beforeExit)());

    Z540 *mainWindow() const;

    // Declares the option "d"/"debug" and reads the arguments; an unknown
    // option is refused with Qt's error text. The option turns on debug
    // output on the command line and the controller link's frame trace.
    static bool parseCommandLine(const QStringList &arguments, QString *errorText = nullptr);
    // The sheet and coordinate geometry chosen by the primary screen's exact size.
    static void initStyleSheet(QApplication &app);
    static void initStyleSheet(QApplication &app, const QSize &screen);
    static void regType();
    static void regShape();
    // A write past the process's file-size limit fails as on a full disk
    // (its caller says so) instead of ending the program by its signal.
    static void ignoreFileSizeSignal();

private:
    void initApplication();
    void createLogAndRanges();
    // A damaged date or time template file is an operator notice.
    void reportDamagedTemplates();
    // Temporary files left by saves a crash or kill interrupted.
    void removeInterruptedSaves();
    void openValueJournal();
    void readLensTable();
    void createDevice();
    void registerMarkDone();
    void loadShxFonts();
    void prepareFirstRunLogin();
    // The pages' file choosers are the file manager's.
    void installFileDialogs();
    void applyCrashSettings();
    void watchTermination();
    // Last of finish() and end(): the device's link sends what it queued
    // and ends, the keyboard lets go, the log reaches the disk and stops.
    void sendWhatIsOwed();
    static void progress(const QString &text);

    QApplication &app;
    Z540 *window = nullptr;
    QSocketNotifier *terminationNotifier = nullptr;
    bool started = false;
    // The main window is up; a termination asked before waits for it.
    bool up = false;
    bool terminationAsked = false;
    bool finished = false;
};

#endif // MKSTARTUP_H
