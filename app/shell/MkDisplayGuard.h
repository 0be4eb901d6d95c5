#ifndef MKDISPLAYGUARD_H
#define MKDISPLAYGUARD_H

// Around the creation of the application object: when the window system
// cannot start (no display, or one that does not answer), the program prints
// one clear line and ends with status 1, instead of Qt's abort and a crash
// dump. Qt's own start-up messages are held meanwhile and passed on when it
// starts.
//     MkDisplayGuard::arm();
//     QApplication app(argc, argv);
//     MkDisplayGuard::disarm();
class MkDisplayGuard
{
public:
    static const char *message() { return "no display: set DISPLAY or run under Xvfb"; }

    static void arm();
    static void disarm();

private:
    MkDisplayGuard() = delete;
};

#endif // MKDISPLAYGUARD_H
