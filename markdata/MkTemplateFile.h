#ifndef MKTEMPLATEFILE_H
#define MKTEMPLATEFILE_H

#include <QByteArray>
#include <QString>

// The shared template files of the date and time sources in the program
// folder: restored from their factory copy when missing, and replaced whole
// on save so a failed write never leaves half a file.
class MkTemplateFile
{
public:
    // Copies the factory resource to fileName (in the program folder) when no
    // file is there, readable and writable by the user. The full path.
    static QString ensure(const QString &fileName, const QString &factoryResource);
    static bool write(const QString &path, const QByteArray &content);
    // A damaged file is kept beside it as path + ".bad" (replacing an older
    // one) and the factory copy takes its place; false when either step
    // failed.
    static bool replaceDamaged(const QString &path, const QString &factoryResource);

private:
    MkTemplateFile() = delete;
};

#endif // MKTEMPLATEFILE_H
