// The program Z540: the crash recorder, the application object, start-up,
// the event loop and an orderly end (MkStartup::end).
#include "MkCrashDump.h"
#include "MkDisplayGuard.h"
#include "MkStartup.h"
#include "MkTouchKeyboard.h"

#include <QApplication>

#include <cstdlib>

MkCrashDump crashDump;

int main(int argc, char *argv[])
{
    // Points become pixels at 96 dpi on every platform, as in the tests.
    QCoreApplication::setAttribute(Qt::AA_Use96Dpi);
    // Text is typed on the touch keyboard: the input method is chosen before
    // the application object loads it.
    MkTouchKeyboard::chooseInputMethod();
    MkDisplayGuard::arm();
    QApplication app(argc, argv);
    MkDisplayGuard::disarm();
    MkStartup startup(app);
    if (!startup.run())
        return EXIT_FAILURE;
    // What the system frees with the process is not taken apart first.
    startup.end(app.exec());
}
