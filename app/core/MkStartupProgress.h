#ifndef MKSTARTUPPROGRESS_H
#define MKSTARTUPPROGRESS_H

#include <QString>

#include <functional>

// Progress texts of start-up ("load param range", ...). Start-up sets the
// hook before the work begins (the splash shows the texts); without a hook
// a report goes nowhere.
class MkStartupProgress
{
public:
    typedef std::function<void(const QString &)> Hook;

    static void setHook(Hook hook);
    static void report(const QString &text);

private:
    MkStartupProgress() = delete;
};

#endif // MKSTARTUPPROGRESS_H
