#ifndef MKTRUETYPEFONTS_H
#define MKTRUETYPEFONTS_H

#include <QCoreApplication>
#include <QStringList>

// The TrueType fonts (.ttf, .ttc) of the program's "font" folder, where it
// ships its own, and of the folder fonts are imported into
// (MkFactoryDefaults::fontFolder), registered with Qt's font database, so
// that texts draw in them and the text editor offers their families (every
// face of a collection). Start-up registers them once; refresh, after an
// import or any change in a font folder, registers the files that came,
// takes out those that went and registers a changed file again. A file
// that is no font, or a damaged one, is left out with a log line and its
// reason kept for whoever imported it.
class MkTrueTypeFonts
{
    Q_DECLARE_TR_FUNCTIONS(MkTrueTypeFonts)

public:
    // The folders registered from, each once.
    static QStringList folders();
    static bool isTrueTypeFile(const QString &path);

    // Registers what changed in the folders since the last call.
    static void refresh();
    // The families a font file of the folders gave at the last refresh;
    // empty when it was left out.
    static QStringList familiesOf(const QString &path);
    // Why a file of the folders was left out at the last refresh, in words;
    // empty when it was registered.
    static QString problemOf(const QString &path);

    // Why the file cannot be a TrueType font or collection (not one at all,
    // or its tables run past its end); empty when its table directory holds.
    static QString damage(const QString &path);

private:
    MkTrueTypeFonts() = delete;
};

#endif // MKTRUETYPEFONTS_H
