#ifndef MKINTERFACEFONT_H
#define MKINTERFACEFONT_H

#include <QString>
#include <QStringList>

// The one family and size the interface is drawn in, the same under X11,
// the panel's own platform and offscreen, so that what the tests measure is
// what the panel shows (with Qt::AA_Use96Dpi, points turn into the same
// pixels everywhere). The family is "SimSun" where that is installed, else
// an installed family that covers Latin and Chinese. Start-up and the page tests install it:
//     MkInterfaceFont::install();
// after which the application font and every family the forms name
// ("SimSun", "SimHei", the clock's "Times New Roman") draw in it; a generic
// family ("Sans Serif") is the system's to resolve, so forms name none.
class MkInterfaceFont
{
public:
    static QString family();
    // Points of the application font; forms and style sheets size theirs
    // apart where they need another.
    static int pointSize() { return 12; }
    // The families the forms and style sheets name.
    static QStringList namedFamilies();
    // Needs the application object; a second call changes nothing.
    static void install();

private:
    MkInterfaceFont() = delete;
};

#endif // MKINTERFACEFONT_H
