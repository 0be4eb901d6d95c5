/*
 * A frameless popup of shape buttons: each button passes its shape type to choose, which emits
 * sigButtonClick and then hides the popup. Losing the active-window state, a bare Esc and, because
 * it is a Qt::Popup, a click outside all hide it without emitting anything.
 */
#include "MkWidgetGeometricItem.h"
#include "ui_MkWidgetGeometricItem.h"

#include "MkShapeTypes.h"

#include <QEvent>
#include <QKeyEvent>

MkWidgetGeometricItem::MkWidgetGeometricItem(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::MkWidgetGeometricItem)
{
    ui->setupUi(this);
    // A popup: a touch outside it closes it and reaches nothing else.
    setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
    // Without this, the press that closes the popup from outside would be replayed to the widget
    // under it.
    setAttribute(Qt::WA_NoMouseReplay);
}

MkWidgetGeometricItem::~MkWidgetGeometricItem()
{
    delete ui;
}

bool MkWidgetGeometricItem::event(QEvent *event)
{
    // The popup hides here, but the event still goes on to QWidget.
    if (event->type() == QEvent::WindowDeactivate)
        hide();
    return QWidget::event(event);
}

void MkWidgetGeometricItem::keyPressEvent(QKeyEvent *event)
{
    // Only Esc with no modifier closes the popup; Esc with a modifier goes on to QWidget like any
    // other key.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        hide();
        return;
    }
    QWidget::keyPressEvent(event);
}

void MkWidgetGeometricItem::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    QWidget::changeEvent(event);
}

void MkWidgetGeometricItem::choose(int type)
{
    // The signal goes out before hide, so a receiver still sees the popup shown.
    emit sigButtonClick(type);
    hide();
}

void MkWidgetGeometricItem::on_btnLine_clicked()
{
    choose(int(ShapeType::Line));
}

void MkWidgetGeometricItem::on_btnEllipse_clicked()
{
    choose(int(ShapeType::Ellipse));
}

void MkWidgetGeometricItem::on_btnPoint_clicked()
{
    choose(int(ShapeType::Point));
}

void MkWidgetGeometricItem::on_btnRectangle_clicked()
{
    choose(int(ShapeType::Rect));
}

void MkWidgetGeometricItem::on_btnPolygon_clicked()
{
    choose(int(ShapeType::Polygon));
}

void MkWidgetGeometricItem::on_btnTdot_clicked()
{
    choose(int(ShapeType::TDOT));
}
