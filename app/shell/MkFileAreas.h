#ifndef MKFILEAREAS_H
#define MKFILEAREAS_H

#include <QString>

// Where the file manager may change anything. It makes, renames, removes
// and pastes entries only in the mark-file folder, the font folder and on
// removable drives (below the drives folder, the panel's own partitions
// excepted); never in the program folder itself nor in a folder above it.
// Everywhere else it only reads. The font importer writes in the font
// folder only, and only font files. The program's own account, rights and
// settings files are never copied or moved. Paths are compared as the
// system resolves them, so a link does not lead around the rules.
class MkFileAreas
{
public:
    enum Mode { Files, Fonts };

    explicit MkFileAreas(Mode mode = Files);

    Mode mode() const { return areaMode; }
    // True when entries may be made, renamed or removed in the folder.
    bool mayWriteIn(const QString &folder) const;
    // True for a source that may be pasted: in font mode font files only.
    bool mayPaste(const QString &source) const;

    static bool isFontFile(const QString &path);
    // A mount point the file dialogs offer as a removable drive: an absolute
    // path without "..", a folder strictly below the drives folder as given
    // and as resolved, neither one of the panel's own partitions nor one
    // that holds the program folder. Mount points are another program's
    // output: nothing else is offered.
    static bool isRemovableDrive(const QString &mountPoint);
    // Whether path is folder or lies below it (both as given: cleaned or
    // resolved alike); never inside an empty folder.
    static bool isInside(const QString &path, const QString &folder);
    // The accounts file, the rights file and the settings files of the
    // program folder (and the damaged copies kept beside them): they hold
    // password digests and codes, so the file manager never shows them for
    // copying, copies or moves them.
    static bool isProtected(const QString &path);

private:
    Mode areaMode;
};

#endif // MKFILEAREAS_H
