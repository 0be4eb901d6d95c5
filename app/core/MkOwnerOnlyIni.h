#ifndef MKOWNERONLYINI_H
#define MKOWNERONLYINI_H

#include <QSettings>

// QSettings' INI files, for files that hold password digests: written
// readable by their owner only, and a write that fails on the disk (which
// QSettings' own INI writer does not see) fails the sync, leaving the old
// file as it was and setting status() to AccessError.
class MkOwnerOnlyIni
{
public:
    static QSettings::Format format();

private:
    MkOwnerOnlyIni() = delete;
};

#endif // MKOWNERONLYINI_H
