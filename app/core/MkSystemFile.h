#ifndef MKSYSTEMFILE_H
#define MKSYSTEMFILE_H

#include <QSettings>

class QIODevice;
class QXmlStreamReader;

// The permission table in the file "System" of the program folder, read and
// written through the settings format "xml": written as a data stream, read
// from a data stream or, failing that, from its XML form.
class MkSystemFile
{
public:
    // The settings format, registered on first use and shared afterwards.
    static QSettings::Format format();
    static QString path();
    // A settings object on the System file, owned by parent. A damaged file
    // is set aside first.
    static QSettings *open(QObject *parent = nullptr);

    // A System file that holds no permission table is kept as "System.bad"
    // (replacing an older one), logged and reported to the operator; the
    // users page then writes the factory table anew. True when it was.
    static bool setAsideIfDamaged();
    // True once after a damaged file was set aside: the next administrator
    // on the users page is told.
    static bool takeDamageReport();

private:
    MkSystemFile() = delete;
};

bool readSystemFile(QIODevice &device, QSettings::SettingsMap &map);
// Reads the entries of one "Permission" element; the reader stands just after its start.
void readPermissionElement(QXmlStreamReader &reader, QSettings::SettingsMap &map);
bool writeSystemFile(QIODevice &device, const QSettings::SettingsMap &map);

#endif // MKSYSTEMFILE_H
