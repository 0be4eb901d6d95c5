/*
 * Chooses the style sheet by exact panel size and keeps windows within their screens. fill gives
 * the main window the whole screen after refreshing layout hints that were cached earlier. fit
 * shrinks, centres and clamps any other window. keepWindowsOnScreen installs one application
 * filter that runs fit on each top-level window as it is shown, except tooltips and full-screen
 * windows. sizeToCurrentPage makes a stack ask only for its current page's size by setting the
 * other pages' size policies to Ignored.
 */
#include "MkPanelScreen.h"

#include "MkLogging.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QLayout>
#include <QPointer>
#include <QScreen>
#include <QStackedWidget>
#include <QWidget>
#include <QWindow>

MK_LOGGING_CATEGORY(MkPanelScreen)

namespace {
// Fits each window to its screen when it is shown.
class WindowFitter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(watched);
            if (widget->isWindow() && widget->windowType() != Qt::ToolTip && !widget->isFullScreen())
                MkPanelScreen::fit(widget, MkPanelScreen::screenOf(widget));
        }
        return QObject::eventFilter(watched, event);
    }
};
} // namespace

QList<QSize> MkPanelScreen::sizes()
{
    return { QSize(800, 480), QSize(800, 600), QSize(1024, 600), QSize(1280, 800) };
}

QString MkPanelScreen::styleSheetName(const QSize &screen)
{
    if (screen == QSize(800, 600))
        return QStringLiteral(":/Resources/Small.qss");
    if (screen == QSize(800, 480))
        return QStringLiteral(":/Resources/Minor.qss");
    return QStringLiteral(":/Resources/Large.qss");
}

QString MkPanelScreen::styleSheet(const QSize &screen)
{
    QFile sheet(styleSheetName(screen));
    if (!sheet.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(sheet.readAll());
}

QRect MkPanelScreen::screenOf(const QWidget *widget)
{
    QScreen *screen = nullptr;
    if (widget && widget->window()->windowHandle())
        screen = widget->window()->windowHandle()->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // With no screen at all, the smallest panel size placed at the origin is returned, so the
    // result is never an empty rect.
    return screen ? screen->geometry() : QRect(QPoint(), smallest());
}

void MkPanelScreen::fill(QWidget *window, const QRect &screen)
{
    // A window not shown yet keeps the sizes its layouts cached before
    // parts of it were hidden: the stale minimum would push it past the
    // screen for good.
    for (QWidget *child : window->findChildren<QWidget *>())
        child->updateGeometry();
    for (QLayout *layout : window->findChildren<QLayout *>())
        layout->invalidate();
    // This is only logged: the window is given the screen geometry below either way.
    if (window->minimumSizeHint().width() > screen.width() || window->minimumSizeHint().height() > screen.height())
        qCWarning(lcMk) << window->objectName() << "needs" << window->minimumSizeHint() << "on a screen of"
                        << screen.size();
    // Lifts any maximum an earlier fit set, so the window can take the screen's full size.
    window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    window->setGeometry(screen);
}

void MkPanelScreen::fit(QWidget *window, const QRect &screen)
{
    if (screen.isEmpty())
        return;
    const QSize maximum = window->maximumSize().boundedTo(screen.size());
    // The maximum is lowered to the screen only when that stays at or above the minimum size. A
    // minimum of 900 x 500 on an 800 x 480 screen leaves the maximum as it was.
    if (maximum.expandedTo(window->minimumSize()) == maximum)
        window->setMaximumSize(maximum);
    QRect frame = window->geometry();
    // The size is capped at the screen, then raised back to the minimum. On 800 x 480, a 1000 x
    // 700 frame with a minimum of 600 x 500 becomes 800 x 500.
    frame.setSize(frame.size().boundedTo(screen.size()).expandedTo(window->minimumSize()));
    const bool placed = window->testAttribute(Qt::WA_Moved);
    if (!placed)
        frame.moveCenter(screen.center());
    // The right and bottom edges are pulled in first and the left and top last, so a frame still
    // larger than the screen keeps its top-left corner on the screen.
    if (frame.right() > screen.right())
        frame.moveRight(screen.right());
    if (frame.bottom() > screen.bottom())
        frame.moveBottom(screen.bottom());
    if (frame.left() < screen.left())
        frame.moveLeft(screen.left());
    if (frame.top() < screen.top())
        frame.moveTop(screen.top());
    if (frame != window->geometry()) {
        window->setGeometry(frame);
        // Fitting is no placement: the next showing centres it again.
        window->setAttribute(Qt::WA_Moved, placed);
    }
}

void MkPanelScreen::keepWindowsOnScreen(QApplication &app)
{
    static QPointer<WindowFitter> fitter;
    if (fitter)
        return;
    fitter = new WindowFitter(&app);
    app.installEventFilter(fitter);
}

void MkPanelScreen::sizeToCurrentPage(QStackedWidget *stack)
{
    const auto fitToPage = [stack](int index) {
        for (int i = 0; i < stack->count(); ++i) {
            // Pages with the Ignored policy add nothing to the stack's size hint, so a scroll area
            // holding the stack sizes to the page showing.
            const QSizePolicy::Policy policy = i == index ? QSizePolicy::Preferred : QSizePolicy::Ignored;
            stack->widget(i)->setSizePolicy(policy, policy);
        }
        stack->updateGeometry();
    };
    fitToPage(stack->currentIndex());
    QObject::connect(stack, &QStackedWidget::currentChanged, stack, fitToPage);
}
