/*
 * Opens a MkKeyboard beside numeric line edits across the whole application through one event
 * filter. A left-button release inside such a field schedules open, which closes any earlier
 * keypad and builds a new one with keypadFor. keypadFor reads the range from the spin box, the
 * validator or the input hints, sets the keys and hint, installs a check that mirrors the
 * validator, wires OK to write, and places the keypad with placeBeside. shown and target hold the
 * single open keypad and its field. Focus leaving that field or its spin box closes the keypad.
 */
#include "MkKeypadFilter.h"

#include "MkKeyboard.h"
#include "MkLogging.h"
#include "MkPanelScreen.h"

#include <QApplication>
#include <QDoubleSpinBox>
#include <QDoubleValidator>
#include <QIntValidator>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QSpinBox>
#include <QTimer>

#include <cmath>

MK_LOGGING_CATEGORY(MkKeypadFilter)

namespace {
// Pixels left between the field and the keypad.
const int gap = 4;

// The spin box whose number part the field is; null for a plain field.
QAbstractSpinBox *spinBoxOf(const QLineEdit *field)
{
    auto *box = qobject_cast<QAbstractSpinBox *>(field->parentWidget());
    // Only integer and decimal spin boxes count. For any other spin box, such as a date edit, this
    // returns null and isNumericField refuses it.
    return box && (qobject_cast<QSpinBox *>(box) || qobject_cast<QDoubleSpinBox *>(box)) ? box : nullptr;
}

// What a field takes, as far as it says.
struct Range
{
    bool known = false;
    double bottom = 0;
    double top = 0;
    int decimals = -1; // -1: not known
};

Range rangeOf(const QLineEdit *field)
{
    Range range;
    if (const auto *box = qobject_cast<const QSpinBox *>(field->parentWidget())) {
        // Spin boxes come before validators, and validators before input hints. An integer spin
        // box or validator gives 0 decimals, so its point key is disabled.
        range = {true, double(box->minimum()), double(box->maximum()), 0};
    } else if (const auto *decimalBox = qobject_cast<const QDoubleSpinBox *>(field->parentWidget())) {
        range = {true, decimalBox->minimum(), decimalBox->maximum(), decimalBox->decimals()};
    } else if (const auto *integer = qobject_cast<const QIntValidator *>(field->validator())) {
        range = {true, double(integer->bottom()), double(integer->top()), 0};
    } else if (const auto *decimal = qobject_cast<const QDoubleValidator *>(field->validator())) {
        range = {true, decimal->bottom(), decimal->top(), decimal->decimals()};
    } else if (field->inputMethodHints() & Qt::ImhDigitsOnly) {
        // Digits and points, as an address is written.
        range.bottom = 0;
    } else {
        // Formatted-number fields land here: a minus key, a point key and no hint.
        range.bottom = -1;
    }
    return range;
}

// Whether the field's validator, if any, takes the text whole.
bool accepts(const QLineEdit *field, const QString &text)
{
    const QValidator *validator = field->validator();
    if (!validator)
        return true;
    // validate takes its arguments by reference and may alter them, so it works on a copy.
    QString candidate = text;
    int position = candidate.size();
    return validator->validate(candidate, position) == QValidator::Acceptable;
}

QString number(double value, int decimals)
{
    // A negative decimals count prints a whole number; for example, number(10, 2) gives "10.00".
    return QString::number(value, 'f', qMax(0, decimals));
}
} // namespace

MkKeypadFilter::MkKeypadFilter(QObject *parent)
    : QObject(parent)
{
}

MkKeypadFilter *MkKeypadFilter::install(QCoreApplication *application)
{
    // A second call finds the filter already parented to the application and returns it, so events
    // are not filtered twice.
    auto *filter = application->findChild<MkKeypadFilter *>(QString(), Qt::FindDirectChildrenOnly);
    if (!filter) {
        filter = new MkKeypadFilter(application);
        application->installEventFilter(filter);
    }
    return filter;
}

bool MkKeypadFilter::isNumericField(const QLineEdit *field)
{
    // Fields that hide their text, such as password fields, never get the keypad.
    if (!field || !field->isEnabled() || field->isReadOnly() || field->echoMode() != QLineEdit::Normal)
        return false;
    // For a spin box's line edit, the spin box's read-only state decides.
    if (spinBoxOf(field))
        return !spinBoxOf(field)->isReadOnly();
    if (qobject_cast<const QAbstractSpinBox *>(field->parentWidget()))
        return false;
    return qobject_cast<const QIntValidator *>(field->validator())
        || qobject_cast<const QDoubleValidator *>(field->validator())
        || (field->inputMethodHints() & (Qt::ImhDigitsOnly | Qt::ImhFormattedNumbersOnly));
}

MkKeyboard *MkKeypadFilter::keypadFor(QLineEdit *field)
{
    // The keypad is parented to the field's window and deleted when it closes.
    auto *keypad = new MkKeyboard(field->window());
    keypad->setObjectName(QStringLiteral("keypad"));
    // The field keeps the focus and the keyboard's keys.
    keypad->setWindowFlags(keypad->windowFlags() | Qt::WindowDoesNotAcceptFocus);
    keypad->setAttribute(Qt::WA_ShowWithoutActivating);
    keypad->setAttribute(Qt::WA_DeleteOnClose);
    const Range range = rangeOf(field);
    // A QSpinBox from 0 to 100 gets no minus, no point and the hint "0 to 100". A QDoubleSpinBox
    // from -5 to 5 with 2 decimals gets both keys and "-5.00 to 5.00".
    keypad->setNegativeAllowed(range.bottom < 0);
    keypad->setDecimalAllowed(range.decimals != 0);
    const QString allowed = range.known ? tr("%1 to %2").arg(number(range.bottom, range.decimals),
                                                               number(range.top, range.decimals))
                                        : QString();
    keypad->setHint(allowed);
    QPointer<QLineEdit> target(field);
    const int decimals = range.decimals;
    keypad->setCheck([target, allowed, decimals](const QString &text) {
        // An empty text passes, and write then ignores it, so OK with nothing typed closes the
        // keypad and leaves the field as it was. A field already destroyed also passes.
        if (text.isEmpty() || !target || accepts(target, text))
            return QString();
        // Too many decimals says how many the field takes (a known range
        // knows its decimals).
        const int point = text.indexOf(QLatin1Char('.'));
        // With 2 decimals, "1.234" has its point at 1, and 5 - 1 - 1 = 3 > 2, so the reason names
        // "at most 2 decimals" and the range.
        if (decimals > 0 && point >= 0 && text.size() - point - 1 > decimals) {
            const QString most = decimals == 1 ? tr("at most 1 decimal") : tr("at most %1 decimals").arg(decimals);
            return tr("%1 is not allowed: %2 (%3)").arg(text, most, allowed);
        }
        return allowed.isEmpty() ? tr("%1 is not allowed").arg(text)
                                 : tr("%1 is not allowed (%2)").arg(text, allowed);
    });
    // With the field as the context, the connection ends when the field is destroyed.
    connect(keypad, &MkKeyboard::InputText, field, [target](const QString &text) {
        if (target)
            write(target, text);
    });
    // The size must be final before it is used for placement.
    keypad->adjustSize();
    const QAbstractSpinBox *box = spinBoxOf(field);
    // A spin box's whole frame is used, so the keypad sits beside its arrow buttons rather than
    // over them.
    const QWidget *shownField = box ? static_cast<const QWidget *>(box) : field;
    const QRect place(shownField->mapToGlobal(QPoint(0, 0)), shownField->size());
    keypad->move(placeBeside(keypad->size(), place, MkPanelScreen::screenOf(field)));
    return keypad;
}

bool MkKeypadFilter::write(QLineEdit *field, const QString &text)
{
    // Nothing typed changes nothing.
    if (!field || text.isEmpty())
        return false;
    if (!accepts(field, text)) {
        qCInfo(lcMk) << "keypad value refused by" << field->objectName();
        return false;
    }
    // As typed: the field's edit signals run, then those of leaving it.
    field->selectAll();
    field->insert(text);
    if (QAbstractSpinBox *box = spinBoxOf(field)) {
        // interpretText turns the text into the spin box's value before editingFinished is
        // emitted.
        box->interpretText();
        QMetaObject::invokeMethod(box, "editingFinished");
    } else {
        QMetaObject::invokeMethod(field, "editingFinished");
    }
    return true;
}

QPoint MkKeypadFilter::placeBeside(const QSize &size, const QRect &field, const QRect &area)
{
    const auto into = [](int value, int low, int high) { return qMax(low, qMin(value, high)); };
    // With an area 600 px high, a keypad 300 px high and the field's top at 450, the top is
    // clamped to min(450, 300) = 300.
    const int top = into(field.top(), area.top(), area.bottom() + 1 - size.height());
    // For example, a field whose right edge is 499 with a 200 px keypad needs 499 + 4 + 200 = 703
    // ≤ the area's right + 1; the keypad then starts at 504.
    if (field.right() + gap + size.width() <= area.right() + 1)
        return QPoint(field.right() + 1 + gap, top);
    if (field.left() - gap - size.width() >= area.left())
        return QPoint(field.left() - gap - size.width(), top);
    // Below or above, the keypad is aligned with the field's left edge, clamped into the area.
    const int left = into(field.left(), area.left(), area.right() + 1 - size.width());
    if (field.bottom() + gap + size.height() <= area.bottom() + 1)
        return QPoint(left, field.bottom() + 1 + gap);
    // Above the field as a last resort, clamped into the area even if it then covers the field.
    return QPoint(left, into(field.top() - gap - size.height(), area.top(), area.bottom() + 1 - size.height()));
}

MkKeyboard *MkKeypadFilter::keypad() const
{
    // A keypad hidden by its hide key counts as not open.
    return shown && shown->isVisible() ? shown.data() : nullptr;
}

bool MkKeypadFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        auto *field = qobject_cast<QLineEdit *>(watched);
        const auto *release = static_cast<QMouseEvent *>(event);
        // Fields inside a keypad's own window are left alone, and a touch on the field already
        // served does not reopen the keypad.
        if (field && release->button() == Qt::LeftButton && isNumericField(field)
            && field->rect().contains(release->pos()) && !qobject_cast<MkKeyboard *>(field->window())
            && !(keypad() && target == field)) {
            // After the field has had its release.
            QPointer<QLineEdit> touched(field);
            QTimer::singleShot(0, this, [this, touched] {
                // The field is checked again, since it may have been destroyed or disabled before
                // the deferred call runs.
                if (touched && isNumericField(touched))
                    open(touched);
            });
        }
    } else if (event->type() == QEvent::FocusOut && shown && target
               && (watched == target || watched == spinBoxOf(target))) {
        if (QApplication::activeWindow() == shown) {
            // A platform that activates every window shown (offscreen) gave
            // the keypad the focus: the field's window takes it back, and the
            // field is not left.
            target->window()->activateWindow();
            return true;
        }
        // Any other loss of focus by the field ends the keypad.
        close();
    }
    return QObject::eventFilter(watched, event);
}

void MkKeypadFilter::open(QLineEdit *field)
{
    // Only one keypad is open at a time.
    close();
    target = field;
    shown = keypadFor(field);
    shown->show();
}

void MkKeypadFilter::close()
{
    // close deletes the keypad through WA_DeleteOnClose, so both pointers are cleared afterwards.
    if (shown)
        shown->close();
    shown.clear();
    target.clear();
}
