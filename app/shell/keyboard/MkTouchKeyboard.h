#ifndef MKTOUCHKEYBOARD_H
#define MKTOUCHKEYBOARD_H

#include <QLocale>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QStringList>

class QApplication;
class QQuickWindow;
class QWidget;
class QWindow;

// Text is typed by touch on Qt's virtual keyboard, the input method the
// program chooses before its application object exists:
//     MkTouchKeyboard::chooseInputMethod();   // in main, before QApplication
//     QApplication app(argc, argv);
//     MkTouchKeyboard::install(&app);
// A touch on a field that takes text (a line edit that is not numeric, an
// editable list's text, a text edit) opens the keyboard at the bottom of
// the screen. A numeric field opens the keypad (MkKeypadFilter) and never the
// keyboard: the keyboard closes when the focus goes anywhere but to a text
// field, and by its hide key. While the keyboard would cover the field, the
// field's window moves up just enough (a dialog: until its buttons at its
// bottom are above the keyboard too, as far as the field stays on the
// screen), and goes back when the keyboard closes. The keyboard capitalises
// and completes nothing on its own in any text field (the hints it is told
// are completed here for every field, also one that takes its window's);
// for a password field it shows no preview of the key pressed and no words. Its
// layout is the interface's language where the keyboard has one, else
// English (setInterfaceLanguage).
class MkTouchKeyboard : public QObject
{
    Q_OBJECT

public:
    // Names the keyboard as the input method unless the environment names
    // one (QT_IM_MODULE), and Qt Quick's software renderer for its window
    // (the panel has no GPU) unless one is named. Before the QApplication.
    static void chooseInputMethod();
    // Whether the input method is the touch keyboard.
    static bool isChosen();

    // Installs the one filter on the application (again: the same one);
    // widgets no longer call the keyboard on their own.
    static MkTouchKeyboard *install(QApplication *application);
    // Before the application object goes (at the end of its event loop, and
    // when start-up finishes): its window can go safely after it.
    static void finish();

    // A field the keyboard types into: enabled, editable and not numeric.
    static bool isTextField(const QWidget *widget);
    // Whether what is typed there is not to be shown (password echo).
    static bool isSecret(const QWidget *field);

    // The layout follows it where the keyboard has one (Chinese as far as
    // it offers Chinese), else it is English.
    static void setInterfaceLanguage(QLocale::Language language);
    static QLocale::Language interfaceLanguage();

    // The keyboard's window once it was opened, else null.
    static QQuickWindow *window();
    // Shown now.
    static bool isOpen();
    // The keyboard on the screen while it is shown, else empty.
    static QRect area();
    // The layout in use (a locale name such as "en_GB") and those the
    // keyboard offers; empty before it was first opened.
    static QString layout();
    static QStringList layouts();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit MkTouchKeyboard(QObject *parent);

private slots:
    void applyLayout();
    void shape();

private:
    void open(QWidget *field);
    // The keyboard types into the field, which shows above it.
    void follow(QWidget *field);
    // Its window is not blocked by the field's modal dialog, and its layout
    // and preview suit the field.
    void prepare(QWidget *field);
    // Follows the keyboard's layouts and the room it takes on the screen.
    void watch(QQuickWindow *view);
    void keepVisible(QWidget *field);
    // The window moved for the keyboard goes back to its place.
    void putBack();
    void focusMoved(QObject *object);

    QPointer<QWidget> field;
    QPointer<QQuickWindow> watched;
    QPointer<QWidget> moved;
    QPoint movedFrom;
    int homeTop = 0;
    bool movedFullScreen = false;
    bool layoutApplied = false;
    bool answering = false;
};

#endif // MKTOUCHKEYBOARD_H
