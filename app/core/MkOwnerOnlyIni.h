#ifndef MKOWNERONLYINI_H
#define MKOWNERONLYINI_H

#include <QSettings>

// QSettings' INI format for writing files that hold password digests:
// written readable by their owner only, and a write that fails on the disk
// (which QSettings' own INI writer does not see) fails the sync, leaving the
// old file as it was and setting status() to AccessError. Its reader goes
// through a scratch file, which a full disk refuses: readers of such a file
// use QSettings::IniFormat, and a writer that cannot read first writes
// nothing (MkSettingsChange). A line Qt's INI reader cannot parse costs that
// line only, as with Qt's own INI format.
class MkOwnerOnlyIni
{
public:
    static QSettings::Format format();

private:
    MkOwnerOnlyIni() = delete;
};

#endif // MKOWNERONLYINI_H
