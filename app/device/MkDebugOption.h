#ifndef MKDEBUGOPTION_H
#define MKDEBUGOPTION_H

// The program's "debug" command-line option, set once by start-up (and by
// tests). While it is on, the controller link traces every frame it writes.
class MkDebugOption
{
public:
    static bool isOn();
    static void setOn(bool on);

private:
    MkDebugOption() = delete;
};

#endif // MKDEBUGOPTION_H
