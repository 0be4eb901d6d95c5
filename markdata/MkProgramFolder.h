#ifndef MKPROGRAMFOLDER_H
#define MKPROGRAMFOLDER_H

#include "MkMarkDataManagerGlobal.h"

#include <QString>

// The program folder: where the program keeps its configuration, fonts,
// templates, logs and mark files. It is the executable's folder unless a test
// points it elsewhere with setPath.
class MKMARKDATAMANAGER_EXPORT MkProgramFolder
{
public:
    static QString path();
    // Absolute path of a file or folder inside the program folder.
    static QString filePath(const QString &relative);
    // True when the cleaned path lies inside the program folder.
    static bool contains(const QString &absolutePath);

    // Overrides the folder (tests); an empty path goes back to the executable's folder.
    static void setPath(const QString &folder);

private:
    MkProgramFolder() = delete;
};

#endif // MKPROGRAMFOLDER_H
