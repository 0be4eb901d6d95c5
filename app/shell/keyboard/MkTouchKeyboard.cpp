#include "MkTouchKeyboard.h"

#include "MkKeypadFilter.h"
#include "MkLogging.h"
#include "MkPanelScreen.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QInputMethod>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMainWindow>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QRegion>
#include <QScopedValueRollback>
#include <QTextEdit>
#include <QTimer>

MK_LOGGING_CATEGORY(MkTouchKeyboard)

namespace {
const char InputMethod[] = "qtvirtualkeyboard";
// Between the field and the keyboard.
const int Gap = 4;

QLocale::Language s_language = QLocale::English;

MkTouchKeyboard *installed()
{
    QCoreApplication *application = QCoreApplication::instance();
    return application ? application->findChild<MkTouchKeyboard *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

// One of the keyboard's QML singletons, shared by its window.
QObject *singletonOf(QQuickWindow *view, const char *module, int major, int minor, const char *name)
{
    auto *quickView = qobject_cast<QQuickView *>(view);
    QQmlEngine *engine = quickView ? quickView->engine() : nullptr;
    const int type = engine ? qmlTypeId(module, major, minor, name) : -1;
    return type < 0 ? nullptr : engine->singletonInstance<QObject *>(type);
}

// Its settings: the layouts it offers and the one in use.
QObject *settingsOf(QQuickWindow *view)
{
    return singletonOf(view, "QtQuick.VirtualKeyboard.Settings", 2, 2, "VirtualKeyboardSettings");
}

// Its own state: where its keys and its key preview are.
QObject *stateOf(QQuickWindow *view)
{
    QObject *context = singletonOf(view, "QtQuick.VirtualKeyboard", 2, 0, "InputContext");
    return context ? context->property("priv").value<QObject *>() : nullptr;
}

// The keys, with the layout they show.
QObject *keysOf(QQuickWindow *view)
{
    auto *quickView = qobject_cast<QQuickView *>(view);
    QObject *panel = quickView ? quickView->rootObject() : nullptr;
    return panel ? panel->property("keyboard").value<QObject *>() : nullptr;
}

bool related(const QWidget *a, const QWidget *b)
{
    return a == b || a->isAncestorOf(b) || b->isAncestorOf(a);
}

// What must stay in sight of a field: all of it, or for a tall text its
// line with the cursor.
QRect sightOf(QWidget *field, int room)
{
    QRect sight(field->mapToGlobal(QPoint(0, 0)), field->size());
    const bool text = qobject_cast<QTextEdit *>(field) || qobject_cast<QPlainTextEdit *>(field);
    if (text && sight.height() > room) {
        const QRect cursor = field->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        sight = QRect(field->mapToGlobal(cursor.topLeft()), cursor.size()).adjusted(0, -Gap, 0, Gap);
    }
    return sight;
}

// A window smaller than the screen, not the main window: a dialog, whose
// buttons are at its bottom.
bool keepsBottomInSight(const QWidget *window, const QRect &screen)
{
    return !qobject_cast<const QMainWindow *>(window) && window->height() < screen.height();
}

// What the keyboard is told of a text field: names, codes and passwords,
// so what is pressed is what is typed (no capital of its own, no words
// offered), and a secret is not to be shown.
Qt::InputMethodHints fieldHints(Qt::InputMethodHints hints, bool secret)
{
    hints |= Qt::ImhNoAutoUppercase | Qt::ImhNoPredictiveText;
    if (secret)
        hints |= Qt::ImhHiddenText | Qt::ImhSensitiveData;
    return hints;
}
} // namespace

MkTouchKeyboard::MkTouchKeyboard(QObject *parent)
    : QObject(parent)
{
}

void MkTouchKeyboard::chooseInputMethod()
{
    if (qEnvironmentVariableIsEmpty("QT_IM_MODULE"))
        qputenv("QT_IM_MODULE", InputMethod);
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND") && qEnvironmentVariableIsEmpty("QMLSCENE_DEVICE"))
        qputenv("QT_QUICK_BACKEND", "software");
}

bool MkTouchKeyboard::isChosen()
{
    return qgetenv("QT_IM_MODULE") == InputMethod;
}

MkTouchKeyboard *MkTouchKeyboard::install(QApplication *application)
{
    MkTouchKeyboard *keyboard = installed();
    if (keyboard)
        return keyboard;
    keyboard = new MkTouchKeyboard(application);
    application->installEventFilter(keyboard);
    // Only a touch on a text field calls the keyboard, never one on a number.
    application->setAutoSipEnabled(false);
    // It completes no words here, so it needs no dictionary to look them up.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.virtualkeyboard.hunspell.warning=false"));
    connect(application, &QGuiApplication::focusObjectChanged, keyboard, &MkTouchKeyboard::focusMoved);
    QInputMethod *method = QGuiApplication::inputMethod();
    connect(method, &QInputMethod::visibleChanged, keyboard, [keyboard] {
        if (!isOpen())
            keyboard->putBack();
        else if (keyboard->field && keyboard->field->hasFocus())
            keyboard->follow(keyboard->field);
    });
    connect(method, &QInputMethod::keyboardRectangleChanged, keyboard, [keyboard] {
        if (isOpen() && keyboard->field && keyboard->field->hasFocus())
            keyboard->keepVisible(keyboard->field);
    });
    connect(application, &QCoreApplication::aboutToQuit, keyboard, &MkTouchKeyboard::finish);
    if (!isChosen())
        qCInfo(lcMk) << "the input method is" << qgetenv("QT_IM_MODULE") << ", not the touch keyboard";
    return keyboard;
}

void MkTouchKeyboard::finish()
{
    // The keyboard's window outlives the application object and its link to
    // the display (X11). Torn down then, a key holding the pointer's cursor
    // would make a cursor anew (a fatal error), and its native window would
    // go through the link already gone (a crash): no key holds a cursor now,
    // and the native window goes while the link stands.
    QQuickWindow *view = window();
    if (!view)
        return;
    QList<QQuickItem *> items{ view->contentItem() };
    while (!items.isEmpty()) {
        QQuickItem *item = items.takeLast();
        item->unsetCursor();
        items += item->childItems();
    }
    view->unsetCursor();
    view->destroy();
}

bool MkTouchKeyboard::isTextField(const QWidget *widget)
{
    if (!widget || !widget->isEnabled())
        return false;
    if (const auto *edit = qobject_cast<const QLineEdit *>(widget)) {
        // The number of a spin box takes the keypad; a date or a time is
        // set by its arrows.
        if (edit->isReadOnly() || MkKeypadFilter::isNumericField(edit)
            || qobject_cast<const QAbstractSpinBox *>(edit->parentWidget()))
            return false;
        // The text of an editable list.
        if (const auto *combo = qobject_cast<const QComboBox *>(edit->parentWidget()))
            return combo->isEnabled() && combo->isEditable();
        return true;
    }
    if (const auto *combo = qobject_cast<const QComboBox *>(widget))
        return combo->isEditable() && isTextField(combo->lineEdit());
    if (const auto *text = qobject_cast<const QTextEdit *>(widget))
        return !text->isReadOnly();
    if (const auto *plain = qobject_cast<const QPlainTextEdit *>(widget))
        return !plain->isReadOnly();
    return false;
}

bool MkTouchKeyboard::isSecret(const QWidget *field)
{
    if (!field)
        return false;
    if (const auto *edit = qobject_cast<const QLineEdit *>(field))
        return edit->echoMode() != QLineEdit::Normal;
    return field->inputMethodHints() & Qt::ImhHiddenText;
}

void MkTouchKeyboard::setInterfaceLanguage(QLocale::Language language)
{
    if (s_language == language)
        return;
    s_language = language;
    if (MkTouchKeyboard *keyboard = installed()) {
        keyboard->layoutApplied = false;
        keyboard->applyLayout();
    }
}

QLocale::Language MkTouchKeyboard::interfaceLanguage()
{
    return s_language;
}

QQuickWindow *MkTouchKeyboard::window()
{
    for (QWindow *window : QGuiApplication::allWindows()) {
        if (window->inherits("QtVirtualKeyboard::InputView"))
            return qobject_cast<QQuickWindow *>(window);
    }
    return nullptr;
}

bool MkTouchKeyboard::isOpen()
{
    QQuickWindow *view = window();
    return view && view->isVisible() && QGuiApplication::inputMethod()->isVisible();
}

QRect MkTouchKeyboard::area()
{
    if (!isOpen())
        return QRect();
    // In the keyboard window's own coordinates.
    const QRect keys = QGuiApplication::inputMethod()->keyboardRectangle().toAlignedRect();
    return keys.isEmpty() ? QRect() : keys.translated(window()->mapToGlobal(QPoint(0, 0)));
}

QString MkTouchKeyboard::layout()
{
    QObject *keys = keysOf(window());
    return keys ? keys->property("locale").toString() : QString();
}

QStringList MkTouchKeyboard::layouts()
{
    QObject *settings = settingsOf(window());
    return settings ? settings->property("availableLocales").toStringList() : QStringList();
}

bool MkTouchKeyboard::eventFilter(QObject *watched, QEvent *event)
{
    // The keyboard asks the field for its hints; a field may answer with
    // hints of its own or its window's (an input dialog's line edit takes
    // the dialog's), so the answer is completed here for every text field.
    if (event->type() == QEvent::InputMethodQuery && !answering && watched->isWidgetType()) {
        auto *query = static_cast<QInputMethodQueryEvent *>(event);
        auto *widget = static_cast<QWidget *>(watched);
        if ((query->queries() & Qt::ImHints) && isTextField(widget)) {
            {
                const QScopedValueRollback<bool> asking(answering, true);
                QCoreApplication::sendEvent(widget, query);
            }
            const auto hints = Qt::InputMethodHints(query->value(Qt::ImHints).toInt());
            query->setValue(Qt::ImHints, int(fieldHints(hints, isSecret(widget))));
            return true;
        }
    }
    if (event->type() == QEvent::MouseButtonRelease && watched->isWidgetType() && isChosen()) {
        auto *widget = static_cast<QWidget *>(watched);
        const auto *release = static_cast<QMouseEvent *>(event);
        // A text edit is touched on its viewport.
        auto *area = qobject_cast<QAbstractScrollArea *>(widget->parentWidget());
        QWidget *touched = area && area->viewport() == widget ? area : widget;
        if (release->button() == Qt::LeftButton && widget->rect().contains(release->pos()) && isTextField(touched)) {
            // After the field has had its release and taken the focus.
            QPointer<QWidget> target(touched);
            QTimer::singleShot(0, this, [this, target] {
                QWidget *focus = QApplication::focusWidget();
                if (target && focus && related(target, focus) && isTextField(focus))
                    open(focus);
            });
        }
    }
    return QObject::eventFilter(watched, event);
}

void MkTouchKeyboard::open(QWidget *target)
{
    field = target;
    // The keyboard's window exists once a field took the focus.
    prepare(target);
    QGuiApplication::inputMethod()->show();
    follow(target);
    // Over the field's window, also without a window manager.
    if (QQuickWindow *view = window())
        view->raise();
}

void MkTouchKeyboard::follow(QWidget *target)
{
    prepare(target);
    keepVisible(target);
}

void MkTouchKeyboard::prepare(QWidget *target)
{
    QQuickWindow *view = window();
    if (!view || !target)
        return;
    watch(view);
    shape();
    if (!layoutApplied)
        applyLayout();
    // The offscreen platform activates every window it shows but a tool
    // tip: the field keeps the focus, as the keyboard takes none elsewhere.
    if (QGuiApplication::platformName() == QLatin1String("offscreen") && view->type() != Qt::ToolTip)
        view->setFlags((view->flags() & ~Qt::WindowType_Mask) | Qt::ToolTip);
    // A modal dialog blocks every window but its own and theirs.
    QWindow *fieldWindow = target->window()->windowHandle();
    if (fieldWindow && view->transientParent() != fieldWindow)
        view->setTransientParent(fieldWindow);
    // What a password field types is never shown magnified.
    if (QObject *preview = view->contentItem()->findChild<QObject *>(QStringLiteral("characterPreviewBubble")))
        preview->setProperty("opacity", isSecret(target) ? 0.0 : 1.0);
}

void MkTouchKeyboard::watch(QQuickWindow *view)
{
    if (view == watched)
        return;
    watched = view;
    const auto onChange = [this](QObject *source, const char *property, const char *slot) {
        const QMetaObject *type = source ? source->metaObject() : nullptr;
        const QMetaProperty changing = type ? type->property(type->indexOfProperty(property)) : QMetaProperty();
        if (changing.hasNotifySignal())
            connect(source, changing.notifySignal(), this, metaObject()->method(metaObject()->indexOfSlot(slot)));
    };
    // The keyboard learns its layouts once its window has loaded.
    onChange(settingsOf(view), "availableLocales", "applyLayout()");
    QObject *state = stateOf(view);
    for (const char *property : {"keyboardRectangle", "previewRectangle", "previewVisible"})
        onChange(state, property, "shape()");
}

void MkTouchKeyboard::shape()
{
    // X11 without a compositing manager draws the transparent rest of the
    // keyboard's full-screen window black over everything under it: the
    // keyboard takes only the room of its keys and of the key preview (as it
    // takes touches there), none for a password field's hidden preview.
    QQuickWindow *view = window();
    QObject *state = stateOf(view);
    if (!state || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    QRegion room(state->property("keyboardRectangle").toRectF().toAlignedRect());
    if (state->property("previewVisible").toBool() && !isSecret(field))
        room += state->property("previewRectangle").toRectF().toAlignedRect();
    if (!room.isEmpty())
        view->setMask(room);
}

void MkTouchKeyboard::keepVisible(QWidget *target)
{
    QWidget *top = target->window();
    if (moved && moved != top)
        putBack();
    const QRect keys = area();
    if (keys.isEmpty()) {
        putBack();
        return;
    }
    // Where the field is with its window in its own place.
    const int now = top->mapToGlobal(QPoint(0, 0)).y();
    const int home = moved ? homeTop : now;
    const QRect screen = MkPanelScreen::screenOf(top);
    const QRect sight = sightOf(target, keys.top() - screen.top()).translated(0, home - now);
    // A dialog keeps its buttons in sight too: its bottom goes above the
    // keyboard as far as the field stays on the screen.
    int lowest = sight.bottom();
    if (keepsBottomInSight(top, screen))
        lowest = qMax(lowest, home + top->height() - 1);
    const int up = qMin(lowest + 1 + Gap - keys.top(), sight.top() - screen.top());
    if (up <= 0) {
        putBack();
        return;
    }
    if (!moved) {
        moved = top;
        movedFrom = top->pos();
        homeTop = home;
        // A full-screen window stays where it is.
        movedFullScreen = top->isFullScreen();
        if (movedFullScreen)
            top->setWindowState(top->windowState() & ~Qt::WindowFullScreen);
    }
    top->move(movedFrom.x(), movedFrom.y() - up);
    window()->raise();
}

void MkTouchKeyboard::putBack()
{
    if (moved) {
        moved->move(movedFrom);
        if (movedFullScreen)
            moved->setWindowState(moved->windowState() | Qt::WindowFullScreen);
    }
    moved.clear();
}

void MkTouchKeyboard::focusMoved(QObject *object)
{
    if (!isOpen())
        return;
    auto *widget = qobject_cast<QWidget *>(object);
    if (widget && isTextField(widget)) {
        field = widget;
        follow(widget);
        return;
    }
    // A number, a button, another window: the keyboard is in the way.
    QGuiApplication::inputMethod()->hide();
}

void MkTouchKeyboard::applyLayout()
{
    QObject *settings = settingsOf(window());
    if (!settings)
        return;
    const QStringList offered = settings->property("availableLocales").toStringList();
    if (offered.isEmpty())
        return;
    QStringList wanted;
    if (s_language == QLocale::Chinese)
        wanted << QStringLiteral("zh_CN");
    wanted << QStringLiteral("en_GB") << QStringLiteral("en_US");
    for (const QString &name : qAsConst(wanted)) {
        if (!offered.contains(name))
            continue;
        // One layout: no language key to land in a script nobody here reads.
        settings->setProperty("activeLocales", QStringList{ name });
        settings->setProperty("locale", name);
        layoutApplied = true;
        qCInfo(lcMk) << "touch keyboard layout" << name;
        return;
    }
    qCWarning(lcMk) << "the touch keyboard offers none of" << wanted << "but" << offered;
    layoutApplied = true;
}
