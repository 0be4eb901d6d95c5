#ifndef MKWIDGETMATRIX_H
#define MKWIDGETMATRIX_H

#include <QDialog>

namespace Ui {
class MkWidgetMatrix;
}

// The array-copy dialog: cells along x and y, counting the source, and the
// gaps between neighbouring cells in scene units. Defaults 2, 2, 10, 10.
class MkWidgetMatrix : public QDialog
{
    Q_OBJECT

public:
    explicit MkWidgetMatrix(QWidget *parent = nullptr);
    ~MkWidgetMatrix() override;

    int getHN() const;
    int getVN() const;
    double getHS() const;
    double getVS() const;

protected:
    void changeEvent(QEvent *event) override;

private slots:
    void on_spinBoxHN_valueChanged(int value);
    void on_spinBoxVN_valueChanged(int value);
    void on_doubleSpinBoxHS_valueChanged(double value);
    void on_doubleSpinBoxVS_valueChanged(double value);

private:
    Ui::MkWidgetMatrix *ui;
    int horizontalNumber = 2;
    int verticalNumber = 2;
    double horizontalSpace = 10.0;
    double verticalSpace = 10.0;
};

#endif // MKWIDGETMATRIX_H
