#ifndef MKPANELINPUT_H
#define MKPANELINPUT_H

class QApplication;

// How the touch panel takes its input, for every window of the program:
// - the wheel changes a value (spin box, combo box, slider) only while that
//   box has the focus; over any other box it scrolls the page around it;
// - a combo box's list draws its rows with the item rules of the panel's
//   style sheet, so they are as tall as the sheet makes them.
//     MkPanelInput::install(app);
class MkPanelInput
{
public:
    // From now on, and for the widgets that exist already. Once is enough.
    static void install(QApplication &app);

private:
    MkPanelInput() = delete;
};

#endif // MKPANELINPUT_H
