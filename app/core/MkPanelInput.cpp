/*
 * Installs one application-wide event filter. The filter prepares each widget as it is polished,
 * and install also prepares every widget that already exists. Preparing takes wheel focus away
 * from boxes the wheel turns and gives combo boxes a styled item delegate. A wheel event over a
 * spin box, combo box or slider that is not a scroll bar changes its value only while it has the
 * focus; otherwise the event is passed to the nearest enclosing scroll area's viewport and
 * consumed.
 */
#include "MkPanelInput.h"

#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QPointer>
#include <QScrollBar>
#include <QStyledItemDelegate>

namespace {
// A box whose value the wheel turns.
bool turnsWithTheWheel(const QObject *object)
{
    return qobject_cast<const QAbstractSpinBox *>(object) || qobject_cast<const QComboBox *>(object)
           || (qobject_cast<const QAbstractSlider *>(object) && !qobject_cast<const QScrollBar *>(object));
}

void prepare(QWidget *widget)
{
    // The wheel alone never gives such a box the focus.
    if (turnsWithTheWheel(widget) && widget->focusPolicy() == Qt::WheelFocus)
        widget->setFocusPolicy(Qt::StrongFocus);
    // Qt's own combo delegate ignores the sheet's item rules.
    auto *combo = qobject_cast<QComboBox *>(widget);
    // A combo that already uses a styled delegate, or a subclass of one, keeps it; the new
    // delegate is parented to the combo, which deletes it.
    if (combo && !qobject_cast<QStyledItemDelegate *>(combo->itemDelegate()))
        combo->setItemDelegate(new QStyledItemDelegate(combo));
}

class InputFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Polish && watched->isWidgetType()) {
            prepare(static_cast<QWidget *>(watched));
        } else if (event->type() == QEvent::Wheel && turnsWithTheWheel(watched)) {
            auto *box = static_cast<QWidget *>(watched);
            if (!box->hasFocus()) {
                scrollPageAround(box, event);
                // The event is consumed even when no scroll area was found, so an unfocused box
                // never changes its value through the wheel.
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    static void scrollPageAround(QWidget *box, QEvent *event)
    {
        for (QWidget *parent = box->parentWidget(); parent; parent = parent->parentWidget()) {
            if (auto *area = qobject_cast<QAbstractScrollArea *>(parent)) {
                QCoreApplication::sendEvent(area->viewport(), event);
                return;
            }
            // The search stops at the box's own window, so a scroll area in a parent window is
            // never scrolled.
            if (parent->isWindow())
                return;
        }
    }
};
} // namespace

void MkPanelInput::install(QApplication &app)
{
    // The static pointer makes later calls do nothing while the filter lives; it turns null if the
    // filter is deleted, and the next call installs a new one.
    static QPointer<InputFilter> filter;
    if (filter)
        return;
    filter = new InputFilter(&app);
    app.installEventFilter(filter);
    for (QWidget *widget : QApplication::allWidgets())
        prepare(widget);
}
