#ifndef MKWIDGETNOTICE_H
#define MKWIDGETNOTICE_H

#include "MkOperatorNotice.h"

#include <QDialog>

namespace Ui {
class MkWidgetNotice;
}

// A notice the operator must read whole (MkOperatorNotice::postToRead): its
// text scrolls when it is long, the system's words it quotes stand apart
// below it, and one Close button takes it away. Worded anew whenever the
// language changes, so that it reads in the language of the login that
// reads it.
//     auto *window = new MkWidgetNotice(this);
//     window->setNotice(reading);
//     window->open();
class MkWidgetNotice : public QDialog
{
    Q_OBJECT

public:
    explicit MkWidgetNotice(QWidget *parent = nullptr);
    ~MkWidgetNotice() override;

    void setNotice(const MkOperatorNotice::Reading &notice);
    // As worded now.
    QString text() const;
    QString systemWords() const;

protected:
    void changeEvent(QEvent *event) override;

private:
    void showWords();

    Ui::MkWidgetNotice *ui;
    MkOperatorNotice::Reading notice;
    QString shownText;
    QString shownSystem;
};

#endif // MKWIDGETNOTICE_H
