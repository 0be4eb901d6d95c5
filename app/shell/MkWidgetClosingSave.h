#ifndef MKWIDGETCLOSINGSAVE_H
#define MKWIDGETCLOSINGSAVE_H

#include <QDialog>

namespace Ui {
class MkWidgetClosingSave;
}

// Shown over every page while closing saves the job: how far the save is
// ("Saving the job: n%") and that the program ends once it is written. It
// takes every touch meanwhile and nothing dismisses it: it goes once the
// save is over.
class MkWidgetClosingSave : public QDialog
{
    Q_OBJECT

public:
    explicit MkWidgetClosingSave(QWidget *parent = nullptr);
    ~MkWidgetClosingSave() override;

    // 0 to 100.
    void setPercent(int percent);
    int percent() const;

public slots:
    // Escape does not dismiss it.
    void reject() override;

protected:
    void changeEvent(QEvent *event) override;

private:
    Ui::MkWidgetClosingSave *ui;
};

#endif // MKWIDGETCLOSINGSAVE_H
