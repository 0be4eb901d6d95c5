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

private:
    MkTemplateFile() = delete;
};

#endif // MKTEMPLATEFILE_H
