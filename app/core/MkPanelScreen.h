#ifndef MKPANELSCREEN_H
#define MKPANELSCREEN_H

#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

class QApplication;
class QStackedWidget;
class QWidget;

// The touch panels the program runs on and how windows fit them. The main
// window fills the screen it starts on, also without a window manager; no
// other window is ever larger than its screen or off it, and one that its
// opener did not place is centred on its screen:
//     MkPanelScreen::fill(window, MkPanelScreen::screenOf(window));
//     MkPanelScreen::keepWindowsOnScreen(app);
class MkPanelScreen
{
public:
    // 800 x 480, 800 x 600, 1024 x 600 and 1280 x 800.
    static QList<QSize> sizes();
    static QSize smallest() { return QSize(800, 480); }
    // The least size across of a control a finger must hit; the panel style
    // sheets keep to it.
    static const int TouchSize = 32;

    // The style sheet chosen by the screen's exact size: ":/Resources/Small.qss"
    // for 800 x 600, ":/Resources/Minor.qss" for 800 x 480, else ":/Resources/Large.qss".
    static QString styleSheetName(const QSize &screen);
    // Its text; empty when the sheet cannot be read.
    static QString styleSheet(const QSize &screen);

    // The geometry of the screen the widget is on (the primary screen when
    // it is on none yet).
    static QRect screenOf(const QWidget *widget);
    // The main window takes exactly the screen.
    static void fill(QWidget *window, const QRect &screen);
    // A window larger than the screen shrinks to it (as far as its minimum
    // size allows) and never grows past it; one that nothing moved is
    // centred on the screen, one that is partly off the screen moves onto it.
    static void fit(QWidget *window, const QRect &screen);
    // Every window shown from now on is fitted to its screen.
    static void keepWindowsOnScreen(QApplication &app);
    // A stack of pages in a scroll area asks for the room of the page
    // showing, not of the largest, from now on.
    static void sizeToCurrentPage(QStackedWidget *stack);

private:
    MkPanelScreen() = delete;
};

#endif // MKPANELSCREEN_H
