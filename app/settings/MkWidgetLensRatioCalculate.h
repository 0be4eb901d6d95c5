#ifndef MKWIDGETLENSRATIOCALCULATE_H
#define MKWIDGETLENSRATIOCALCULATE_H

#include <QDialog>

namespace Ui {
class MkWidgetLensRatioCalculate;
}

// Asks for the preset and the actually marked size of one axis and gives
// their ratio. Only "Confirm" with both sizes filled confirms; any other
// way of closing it (Cancel, Escape, the window's close button) cancels.
class MkWidgetLensRatioCalculate : public QDialog
{
    Q_OBJECT

public:
    // getRatio's answer when a size is (nearly) zero or no number.
    static constexpr double Unusable = -0.000001;

    explicit MkWidgetLensRatioCalculate(QWidget *parent = nullptr);
    ~MkWidgetLensRatioCalculate() override;

    void setTitle(const QString &title);
    bool isConfirmed() const;
    // Preset size / actual size, or Unusable.
    double getRatio() const;

private slots:
    void on_Cancel();
    void on_ConfirmBtn_clicked();

protected:
    void changeEvent(QEvent *event) override;

private:
    Ui::MkWidgetLensRatioCalculate *ui;
    bool confirmed;
};

#endif // MKWIDGETLENSRATIOCALCULATE_H
