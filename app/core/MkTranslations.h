#ifndef MKTRANSLATIONS_H
#define MKTRANSLATIONS_H

#include <QStringList>

class QObject;
class QTranslator;

// The Chinese translations of the program and its libraries, in the order
// the main window installs them: the program, the drawing engine, the
// variable-data library, the 2D-code library and the on-screen keyboard.
//     QTranslator *translator = MkTranslations::install(0, window);
//     MkTranslations::remove(translator);
class MkTranslations
{
public:
    enum { Count = 5 };

    // ":/Translation/z540_zh.qm", ...; null past the last.
    static const char *file(int index);
    // Loads the file into a new translator, a child of owner, and installs
    // it; one that does not load is installed empty all the same.
    static QTranslator *install(int index, QObject *owner);
    // Removes, deletes and clears it; nothing for a null one.
    static void remove(QTranslator *&translator);
    // Qt's own texts that show in the program (the buttons of its message
    // boxes), in the language shown; the program's file translates them.
    static QStringList qtTexts();

private:
    MkTranslations() = delete;
};

#endif // MKTRANSLATIONS_H
