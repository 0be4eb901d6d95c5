#ifndef MKPENPARAMWIDGET_H
#define MKPENPARAMWIDGET_H

#include <QWidget>

class MkPenParam;
class MkSettingsManager;
class QSpinBox;

namespace Ui {
class MkPenParamWidget;
}

// Edits one pen of the live pen map in place. Every finished edit writes its
// property into the pen, whose change signal makes the editor save; the form
// itself never saves, and loadPen writes nothing.
class MkPenParamWidget : public QWidget
{
    Q_OBJECT

public:
    explicit MkPenParamWidget(QWidget *parent = nullptr);
    ~MkPenParamWidget() override;

    // Shows the pen of that number; a number the map lacks leaves the
    // fields as they are.
    void loadPen(const int &pen);
    void resetTab();
    int penNumber() const { return pen; }

public slots:
    // Spin-box limits from the pen ranges, cut to whole numbers.
    void setRange();

private slots:
    void on_dspLaserPower_editingFinished();
    void on_dspLaserFrequency_editingFinished();
    void on_dspRunSpeed_editingFinished();
    void on_dspJumpSpeed_editingFinished();
    void on_dspOpenDelay_editingFinished();
    void on_dspShutDelay_editingFinished();
    void on_dspCornerDelay_editingFinished();
    void on_dspMaxJumpDelay_editingFinished();
    void on_dspMinJumpDelay_editingFinished();
    void on_cbCornerDelay_clicked(bool checked);

protected:
    void changeEvent(QEvent *event) override;

private:
    // The live pen being edited; null, with a warning, when the map lacks it.
    MkPenParam *currentPen() const;
    // False, logged, for a field the login may not change (MkRights).
    bool mayWrite(const QWidget *field) const;
    void write(void (MkPenParam::*setter)(int), const QSpinBox *box);

    Ui::MkPenParamWidget *ui;
    MkSettingsManager *settingsManager;
    int pen = 1;
};

#endif // MKPENPARAMWIDGET_H
