#ifndef VIEWPORTMOUSE_H
#define VIEWPORTMOUSE_H

#include <QApplication>
#include <QGraphicsView>
#include <QMouseEvent>
#include <QWheelEvent>

// Drives a graphics view's viewport as a pointer would. Qt 5's QTest moves
// carry no buttons and its events take the screen position from the
// cursor; these carry the held button and the real screen position.
class ViewportMouse
{
public:
    explicit ViewportMouse(QGraphicsView *view) : view(view) {}

    void press(const QPoint &at, Qt::MouseButton button = Qt::LeftButton,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        held = button;
        send(QEvent::MouseButtonPress, at, button, held, modifiers);
    }
    void move(const QPoint &to) { send(QEvent::MouseMove, to, Qt::NoButton, held, Qt::NoModifier); }
    void release(const QPoint &at)
    {
        const Qt::MouseButton button = held;
        held = Qt::NoButton;
        send(QEvent::MouseButtonRelease, at, button, held, Qt::NoModifier);
    }
    // Press, a few moves on the way, release.
    void drag(const QPoint &from, const QPoint &to, int steps = 4)
    {
        press(from);
        for (int i = 1; i <= steps; ++i)
            move(from + (to - from) * i / steps);
        release(to);
    }
    void doubleClick(const QPoint &at)
    {
        press(at);
        release(at);
        held = Qt::LeftButton;
        send(QEvent::MouseButtonDblClick, at, Qt::LeftButton, held, Qt::NoModifier);
        release(at);
    }
    void wheel(const QPoint &at, int delta, Qt::KeyboardModifiers modifiers)
    {
        QWidget *viewport = view->viewport();
        QWheelEvent event(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &event);
    }

private:
    void send(QEvent::Type type, const QPoint &at, Qt::MouseButton button, Qt::MouseButtons buttons,
              Qt::KeyboardModifiers modifiers)
    {
        QWidget *viewport = view->viewport();
        QMouseEvent event(type, at, viewport->mapTo(viewport->window(), at), viewport->mapToGlobal(at),
                          button, buttons, modifiers);
        QApplication::sendEvent(viewport, &event);
    }

    QGraphicsView *view;
    Qt::MouseButton held = Qt::NoButton;
};

#endif // VIEWPORTMOUSE_H
