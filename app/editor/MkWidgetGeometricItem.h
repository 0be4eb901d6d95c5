#ifndef MKWIDGETGEOMETRICITEM_H
#define MKWIDGETGEOMETRICITEM_H

#include <QWidget>

namespace Ui {
class MkWidgetGeometricItem;
}

// The popup from which the operator picks a geometric shape. A choice emits
// its shape type (0 rectangle, 1 line, 2 ellipse, 3 point, 4 polygon,
// 9 test pattern) and hides the popup; so do "Close", Esc, losing the
// active-window state and a touch outside it, without a choice (the touch
// outside acts on nothing else).
class MkWidgetGeometricItem : public QWidget
{
    Q_OBJECT

public:
    explicit MkWidgetGeometricItem(QWidget *parent = nullptr);
    ~MkWidgetGeometricItem() override;

    bool event(QEvent *event) override;

signals:
    void sigButtonClick(int type);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private slots:
    void on_btnLine_clicked();
    void on_btnEllipse_clicked();
    void on_btnPoint_clicked();
    void on_btnRectangle_clicked();
    void on_btnPolygon_clicked();
    void on_btnTdot_clicked();

private:
    void choose(int type);

    Ui::MkWidgetGeometricItem *ui;
};

#endif // MKWIDGETGEOMETRICITEM_H
