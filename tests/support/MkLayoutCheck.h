#ifndef MKLAYOUTCHECK_H
#define MKLAYOUTCHECK_H

#include "MkInterfaceFont.h"
#include "MkPanelInput.h"
#include "MkPanelScreen.h"
#include "MkScreenshot.h"
#include "MkTranslations.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTextBoundaryFinder>
#include <QTextDocument>
#include <QToolButton>
#include <QTranslator>
#include <QWidget>

#include <functional>

// Lays a page or dialog out as each panel shows it (800 x 480, 800 x 600,
// 1024 x 600, 1280 x 800; the style sheet of that size; the panel's input
// rules; the interface font; English and Chinese) and lists what the
// operator could not read or reach:
// a window whose minimum size exceeds the screen, a label, button, field,
// tab or list row whose text is wider (or taller) than the widget shows it,
// a form that scrolls sideways,
// two visible siblings that overlap, a widget that sticks out of its parent,
// a control a finger must hit (button, check box, radio button, spin-box
// arrow, combo box and its rows, tab, list or tree row, scroll bar) under
// MkPanelScreen::TouchSize px across, and, on the panels larger than the
// smallest, a dialog that nothing placed and that is neither centred on the
// screen nor as large as it.
//     MK_VERIFY_LAYOUT(&dialog, MkLayoutCheck::Dialog, "login");
//     MK_VERIFY_LAYOUT(window, MkLayoutCheck::Screen, "z540-editor");
// A Screen window fills each screen (the main window, the file manager); a
// Dialog keeps its own size where the screen allows and shrinks to it
// otherwise. Every mode of a window is checked on its own: a Step puts the
// window into the mode at each size. With a name, the shots land in
// build/screenshots as <name>-<W>x<H>.png and <name>-<W>x<H>-zh.png.
class MkLayoutCheck
{
public:
    enum Kind { Screen, Dialog };

    // Runs after the window is laid out at a size and language, before it is checked.
    typedef std::function<void()> Step;

    static QStringList problems(QWidget *window, Kind kind, const QString &shotName = QString(),
                                const Step &prepare = Step())
    {
        MkInterfaceFont::install();
        MkPanelInput::install(*qApp);
        QStringList found;
        const QString sheet = qApp->styleSheet();
        const QSize maximum = window->maximumSize();
        const bool resized = window->testAttribute(Qt::WA_Resized);
        const QSize own = window->size();
        const QRect geometry = window->geometry();
        const bool visible = window->isVisible();
        // Placed by its opener (as the shape picker beside its button), or left to the panel.
        const bool placed = window->testAttribute(Qt::WA_Moved);
        for (bool chinese : { false, true }) {
            setChinese(chinese);
            for (const QSize &screen : MkPanelScreen::sizes()) {
                qApp->setStyleSheet(MkPanelScreen::styleSheet(screen));
                window->setMaximumSize(maximum);
                window->setAttribute(Qt::WA_Moved, placed);
                if (kind == Dialog) {
                    if (resized)
                        window->resize(own);
                    else
                        window->adjustSize();
                }
                layOut(window, kind, screen);
                if (prepare) {
                    prepare();
                    settle(window);
                }
                const QString where = QStringLiteral("%1x%2 %3: ").arg(screen.width()).arg(screen.height())
                                          .arg(chinese ? QStringLiteral("zh") : QStringLiteral("en"));
                QStringList here = problemsAt(window, screen);
                if (kind == Dialog && !placed && screen != MkPanelScreen::smallest())
                    checkCentred(window, screen, here);
                for (const QString &problem : here)
                    found << where + problem;
                if (!here.isEmpty() && qEnvironmentVariableIsSet("MK_LAYOUT_DUMP"))
                    qWarning("%s", qPrintable(dump(window, 0, qMax(6, qEnvironmentVariableIntValue("MK_LAYOUT_DUMP")))));
                if (!shotName.isEmpty())
                    MkScreenshot::save(window, QStringLiteral("%1-%2x%3%4").arg(shotName).arg(screen.width())
                                                   .arg(screen.height()).arg(chinese ? QStringLiteral("-zh") : QString()));
            }
        }
        setChinese(false);
        qApp->setStyleSheet(sheet);
        window->setMaximumSize(maximum);
        window->setGeometry(geometry);
        window->setAttribute(Qt::WA_Moved, placed);
        window->setVisible(visible);
        return found;
    }

    // The window at one screen size as the program shows it: shown, filling
    // the screen (Screen) or fitted to it (Dialog), every layout done.
    static void layOut(QWidget *window, Kind kind, const QSize &screen)
    {
        const QRect area(QPoint(0, 0), screen);
        if (kind == Screen)
            MkPanelScreen::fill(window, area);
        window->show();
        settle(window);
        // A message box sizes itself when it shows, for the sheet in force
        // then (its text wraps or not); setting its text sizes it again.
        if (auto *box = qobject_cast<QMessageBox *>(window)) {
            box->setText(box->text());
            settle(window);
        }
        if (kind == Dialog)
            MkPanelScreen::fit(window, area);
        settle(window);
        // Rows take the heights of the sheet now in force.
        for (QAbstractItemView *view : window->findChildren<QAbstractItemView *>())
            view->doItemsLayout();
        settle(window);
    }

    // What does not fit in the window as it stands on a screen of that size.
    static QStringList problemsAt(QWidget *window, const QSize &screen)
    {
        QStringList found;
        const QSize minimum = window->minimumSizeHint().expandedTo(window->minimumSize());
        if (minimum.width() > screen.width() || minimum.height() > screen.height())
            found << QStringLiteral("%1 needs at least %2 x %3").arg(name(window)).arg(minimum.width())
                         .arg(minimum.height());
        if (window->width() > screen.width() || window->height() > screen.height())
            found << QStringLiteral("%1 is %2 x %3").arg(name(window)).arg(window->width()).arg(window->height());
        checkTree(window, window, found);
        return found;
    }

    // Installs (or removes) the Chinese translations of the program and its
    // libraries, as the main window does, and lets every form retranslate.
    static void setChinese(bool on)
    {
        static QTranslator *translators[MkTranslations::Count] = {};
        for (int i = 0; i < MkTranslations::Count; ++i) {
            if (on && !translators[i])
                translators[i] = MkTranslations::install(i, qApp);
            else if (!on)
                MkTranslations::remove(translators[i]);
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    }

    // The minimum sizes down the tree, for finding what makes a window too
    // large; tests print it when MK_LAYOUT_DUMP is set.
    static QString dump(QWidget *widget, int depth = 0, int maxDepth = 6)
    {
        QString out = QStringLiteral("%1%2 min %3x%4 hint %5x%6 at %7x%8\n").arg(QString(depth * 2, QLatin1Char(' ')), name(widget))
                          .arg(widget->minimumSizeHint().width()).arg(widget->minimumSizeHint().height())
                          .arg(widget->sizeHint().width()).arg(widget->sizeHint().height())
                          .arg(widget->width()).arg(widget->height());
        if (depth < maxDepth) {
            for (QObject *object : widget->children()) {
                auto *child = qobject_cast<QWidget *>(object);
                if (child && !child->isWindow() && !child->isHidden())
                    out += dump(child, depth + 1, maxDepth);
            }
        }
        return out;
    }

    static void settle(QWidget *window)
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            if (window->layout())
                window->layout()->activate();
            QCoreApplication::processEvents();
        }
    }

private:
    static QString name(const QWidget *widget)
    {
        const QString object = widget->objectName().isEmpty() ? QStringLiteral("?") : widget->objectName();
        return QStringLiteral("%1 (%2)").arg(object, QLatin1String(widget->metaObject()->className()));
    }

    static QString shown(QString text)
    {
        // Mnemonics: "&&" shows as "&", a single "&" not at all.
        text.replace(QLatin1String("&&"), QStringLiteral("\x01"));
        text.remove(QLatin1Char('&'));
        text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
        return text;
    }

    static int widest(const QFontMetrics &metrics, const QString &text)
    {
        int width = 0;
        for (const QString &line : text.split(QLatin1Char('\n')))
            width = qMax(width, metrics.horizontalAdvance(line));
        return width;
    }

    // The pieces a wrapping label cannot break: between the line-break
    // opportunities of the text (spaces, after a slash or a hyphen, between
    // Chinese characters).
    static QStringList unbreakable(const QString &text)
    {
        QStringList pieces;
        QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
        int start = 0;
        while (breaks.toNextBoundary() != -1) {
            const QString piece = text.mid(start, breaks.position() - start).trimmed();
            if (!piece.isEmpty())
                pieces << piece;
            start = breaks.position();
        }
        return pieces;
    }

    static void report(QStringList &found, const QWidget *widget, const QString &text, int need, int have,
                       const char *what = "wide")
    {
        found << QStringLiteral("%1 \"%2\" needs %3 px %4, shows %5").arg(name(widget), text).arg(need)
                     .arg(QLatin1String(what)).arg(have);
    }

    static void checkLabel(QLabel *label, QStringList &found)
    {
        if (label->text().isEmpty() || label->pixmap() || label->movie())
            return;
        const QFontMetrics metrics(label->font());
        QRect room = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(),
                                                    -label->margin());
        if (label->indent() > 0)
            room.adjust(label->indent(), 0, 0, 0);
        const bool rich = label->textFormat() == Qt::RichText
                          || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
        QString text = label->text();
        int need = 0;
        if (rich) {
            QTextDocument document;
            document.setDefaultFont(label->font());
            document.setDocumentMargin(0);
            document.setHtml(text);
            text = document.toPlainText();
            if (label->wordWrap()) {
                document.setTextWidth(room.width());
                if (document.size().height() > room.height() + 1)
                    report(found, label, text, int(document.size().height()), room.height(), "high");
                return;
            }
            need = int(document.idealWidth());
        } else {
            if (label->buddy())
                text = shown(text);
            if (label->wordWrap()) {
                const int height = label->heightForWidth(label->width());
                if (height > label->height() + 1)
                    report(found, label, text, height, label->height(), "high");
                for (const QString &word : unbreakable(text)) {
                    if (metrics.horizontalAdvance(word) > room.width())
                        report(found, label, word, metrics.horizontalAdvance(word), room.width());
                }
                return;
            }
            need = widest(metrics, text);
        }
        if (need > room.width())
            report(found, label, text, need, room.width());
        const int lines = text.count(QLatin1Char('\n')) + 1;
        const int height = lines == 1 ? metrics.height() : lines * metrics.lineSpacing();
        if (height > room.height() + 2)
            report(found, label, text, height, room.height(), "high");
    }

    static void checkButton(QAbstractButton *button, QStringList &found)
    {
        const QString text = shown(button->text());
        if (text.isEmpty())
            return;
        const QFontMetrics metrics(button->font());
        int need = widest(metrics, text);
        const bool icon = !button->icon().isNull();
        if (auto *tool = qobject_cast<QToolButton *>(button)) {
            if (tool->toolButtonStyle() == Qt::ToolButtonIconOnly && icon)
                return;
            if (icon && tool->toolButtonStyle() == Qt::ToolButtonTextBesideIcon)
                need += tool->iconSize().width() + 4;
            const int have = tool->width() - 4;
            if (need > have)
                report(found, button, text, need, have);
            return;
        }
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        option.icon = button->icon();
        option.iconSize = button->iconSize();
        QStyle::SubElement element = QStyle::SE_PushButtonContents;
        if (qobject_cast<QCheckBox *>(button))
            element = QStyle::SE_CheckBoxContents;
        else if (qobject_cast<QRadioButton *>(button))
            element = QStyle::SE_RadioButtonContents;
        else if (icon)
            need += button->iconSize().width() + 4;
        const QRect room = button->style()->subElementRect(element, &option, button);
        if (need > room.width())
            report(found, button, text, need, room.width());
        const int lines = text.count(QLatin1Char('\n')) + 1;
        const int height = lines == 1 ? metrics.height() : lines * metrics.lineSpacing();
        if (height > room.height() + 2)
            report(found, button, text, height, room.height(), "high");
    }

    static void checkLineEdit(QLineEdit *edit, QStringList &found)
    {
        const QString text = edit->displayText();
        if (text.isEmpty())
            return;
        QStyleOptionFrame option;
        option.initFrom(edit);
        option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
        const QMargins margins = edit->textMargins();
        const QRect room = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit)
                               .marginsRemoved(margins);
        // The line edit keeps 2 px on each side of its text.
        const int have = room.width() - 4;
        const int need = QFontMetrics(edit->font()).horizontalAdvance(text);
        if (need > have)
            report(found, edit, text, need, have);
    }

    static void checkComboBox(QComboBox *combo, QStringList &found)
    {
        const QString text = combo->currentText();
        if (text.isEmpty() || combo->isEditable())
            return;
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = false;
        option.frame = combo->hasFrame();
        option.currentText = text;
        const QRect room = combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                          QStyle::SC_ComboBoxEditField, combo);
        int need = QFontMetrics(combo->font()).horizontalAdvance(text);
        if (!combo->itemIcon(combo->currentIndex()).isNull())
            need += combo->iconSize().width() + 4;
        if (need > room.width())
            report(found, combo, text, need, room.width());
    }

    static void checkTabBar(QTabBar *bar, QStringList &found)
    {
        for (int i = 0; i < bar->count(); ++i) {
            if (!bar->isTabVisible(i))
                continue;
            int need = QFontMetrics(bar->font()).horizontalAdvance(shown(bar->tabText(i)))
                       + bar->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, bar);
            if (!bar->tabIcon(i).isNull())
                need += bar->iconSize().width() + 4;
            const int have = bar->tabRect(i).width();
            if (need > have)
                report(found, bar, bar->tabText(i), need, have);
        }
    }

    // A form in a scroll area may scroll down, never sideways.
    static void checkScrollArea(QScrollArea *area, QStringList &found)
    {
        if (area->widget() && area->widgetResizable() && area->horizontalScrollBar()->isVisible())
            found << QStringLiteral("%1 scrolls sideways: %2 needs %3, %4 shown").arg(name(area))
                         .arg(name(area->widget())).arg(area->widget()->minimumSizeHint().width())
                         .arg(area->viewport()->width());
    }

    static void checkItemView(QAbstractItemView *view, QStringList &found)
    {
        const QAbstractItemModel *model = view->model();
        if (!model)
            return;
        const QRect viewport = view->viewport()->rect();
        // Rows are touched: the first one too low is reported (headers are not rows).
        bool lowRowFound = qobject_cast<QHeaderView *>(view) != nullptr;
        std::function<void(const QModelIndex &, int)> rows = [&](const QModelIndex &parent, int depth) {
            const int count = qMin(model->rowCount(parent), 200);
            for (int row = 0; row < count; ++row) {
                const QRect rowRect = view->visualRect(model->index(row, 0, parent));
                if (!lowRowFound && rowRect.isValid() && rowRect.intersects(viewport)
                    && rowRect.height() < MkPanelScreen::TouchSize) {
                    lowRowFound = true;
                    reportSmall(found, view,
                                QStringLiteral(" row \"%1\"").arg(model->index(row, 0, parent).data().toString()),
                                rowRect.size());
                }
                for (int column = 0; column < model->columnCount(parent); ++column) {
                    const QModelIndex index = model->index(row, column, parent);
                    const QRect rect = view->visualRect(index);
                    if (!rect.isValid() || !rect.intersects(viewport))
                        continue;
                    const QString text = index.data(Qt::DisplayRole).toString();
                    if (text.isEmpty())
                        continue;
                    QStyleOptionViewItem option;
                    option.initFrom(view->viewport());
                    option.font = view->font();
                    option.rect = rect;
                    option.decorationSize = view->iconSize().isValid()
                                                ? view->iconSize()
                                                : QSize(view->style()->pixelMetric(QStyle::PM_SmallIconSize),
                                                        view->style()->pixelMetric(QStyle::PM_SmallIconSize));
                    option.features |= QStyleOptionViewItem::HasDisplay;
                    const int need = view->itemDelegate(index)->sizeHint(option, index).width();
                    // What the viewport cuts off counts, unless it is the last
                    // column's and can be scrolled to.
                    const bool scrolls = column == model->columnCount(parent) - 1 && view->horizontalScrollBar()
                                         && view->horizontalScrollBar()->isVisible();
                    const int have = scrolls ? rect.width() : rect.intersected(viewport).width();
                    if (need > have)
                        report(found, view, text, need, have);
                }
                if (depth < 4 && model->hasChildren(model->index(row, 0, parent)))
                    rows(model->index(row, 0, parent), depth + 1);
            }
        };
        rows(view->rootIndex(), 0);
    }

    // A dialog on a panel larger than the smallest is centred on it, or as large as it.
    static void checkCentred(QWidget *window, const QSize &screen, QStringList &found)
    {
        const QRect area(QPoint(0, 0), screen);
        const QRect frame = window->geometry();
        if (frame.size() == screen)
            return;
        const QPoint offset = frame.center() - area.center();
        // A window frame drawn by the platform may push the window by its width.
        const QSize margins = window->frameGeometry().size() - frame.size();
        if (qAbs(offset.x()) > margins.width() / 2 + 1 || qAbs(offset.y()) > margins.height() / 2 + 1)
            found << QStringLiteral("%1 at %2,%3 %4 x %5 is not centred on the screen").arg(name(window))
                         .arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height());
    }

    static void reportSmall(QStringList &found, const QWidget *widget, const QString &what, const QSize &size)
    {
        if (qMin(size.width(), size.height()) >= MkPanelScreen::TouchSize)
            return;
        found << QStringLiteral("%1%2 is %3 x %4, under %5 px to touch").arg(name(widget), what).arg(size.width())
                     .arg(size.height()).arg(MkPanelScreen::TouchSize);
    }

    static QRect clickRect(QAbstractButton *button, QStyle::SubElement element)
    {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        option.icon = button->icon();
        option.iconSize = button->iconSize();
        return button->style()->subElementRect(element, &option, button);
    }

    // What a finger must hit is at least MkPanelScreen::TouchSize px across.
    static void checkTouch(QWidget *widget, QStringList &found)
    {
        if (widget->size().isEmpty())
            return;
        if (auto *check = qobject_cast<QCheckBox *>(widget)) {
            reportSmall(found, widget, QString(), clickRect(check, QStyle::SE_CheckBoxClickRect).size());
        } else if (auto *radio = qobject_cast<QRadioButton *>(widget)) {
            reportSmall(found, widget, QString(), clickRect(radio, QStyle::SE_RadioButtonClickRect).size());
        } else if (qobject_cast<QAbstractButton *>(widget)) {
            reportSmall(found, widget, QString(), widget->size());
        } else if (auto *spin = qobject_cast<QAbstractSpinBox *>(widget)) {
            if (spin->buttonSymbols() == QAbstractSpinBox::NoButtons)
                return;
            QStyleOptionSpinBox option;
            option.initFrom(spin);
            option.buttonSymbols = spin->buttonSymbols();
            option.frame = spin->hasFrame();
            option.subControls = QStyle::SC_SpinBoxFrame | QStyle::SC_SpinBoxEditField | QStyle::SC_SpinBoxUp
                                 | QStyle::SC_SpinBoxDown;
            option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
            for (QStyle::SubControl arrow : { QStyle::SC_SpinBoxUp, QStyle::SC_SpinBoxDown }) {
                const QRect rect = spin->style()->subControlRect(QStyle::CC_SpinBox, &option, arrow, spin)
                                       .intersected(spin->rect());
                reportSmall(found, widget, arrow == QStyle::SC_SpinBoxUp ? QStringLiteral(" up arrow")
                                                                           : QStringLiteral(" down arrow"),
                            rect.size());
            }
        } else if (auto *combo = qobject_cast<QComboBox *>(widget)) {
            reportSmall(found, widget, QString(), widget->size());
            if (combo->count() > 0) {
                combo->view()->ensurePolished();
                const int row = combo->view()->sizeHintForRow(0);
                reportSmall(found, widget, QStringLiteral(" list row"), QSize(combo->width(), row));
            }
        } else if (auto *bar = qobject_cast<QTabBar *>(widget)) {
            for (int i = 0; i < bar->count(); ++i) {
                if (bar->isTabVisible(i))
                    reportSmall(found, widget, QStringLiteral(" tab \"%1\"").arg(bar->tabText(i)), bar->tabRect(i).size());
            }
        } else if (qobject_cast<QScrollBar *>(widget)) {
            reportSmall(found, widget, QString(), widget->size());
        }
    }

    static void checkTree(QWidget *window, QWidget *widget, QStringList &found)
    {
        widget->ensurePolished();
        checkTouch(widget, found);
        if (auto *label = qobject_cast<QLabel *>(widget))
            checkLabel(label, found);
        else if (auto *button = qobject_cast<QAbstractButton *>(widget))
            checkButton(button, found);
        else if (auto *edit = qobject_cast<QLineEdit *>(widget))
            checkLineEdit(edit, found);
        else if (auto *combo = qobject_cast<QComboBox *>(widget))
            checkComboBox(combo, found);
        else if (auto *bar = qobject_cast<QTabBar *>(widget))
            checkTabBar(bar, found);
        else if (auto *view = qobject_cast<QAbstractItemView *>(widget))
            checkItemView(view, found);
        else if (auto *scroll = qobject_cast<QScrollArea *>(widget))
            checkScrollArea(scroll, found);

        const auto *area = qobject_cast<QAbstractScrollArea *>(widget->parentWidget());
        const bool scrolled = area && area->viewport() == widget;
        QList<QWidget *> children;
        for (QObject *object : widget->children()) {
            auto *child = qobject_cast<QWidget *>(object);
            if (!child || child->isWindow() || !child->isVisibleTo(window))
                continue;
            children << child;
            if (!scrolled && !widget->rect().contains(child->geometry()) && !child->geometry().isEmpty())
                found << QStringLiteral("%1 at %2,%3 %4 x %5 sticks out of %6 (%7 x %8)").arg(name(child))
                             .arg(child->x()).arg(child->y()).arg(child->width()).arg(child->height())
                             .arg(name(widget)).arg(widget->width()).arg(widget->height());
        }
        for (int i = 0; i < children.size(); ++i) {
            for (int j = i + 1; j < children.size(); ++j) {
                const QRect both = children[i]->geometry().intersected(children[j]->geometry());
                if (!both.isEmpty())
                    found << QStringLiteral("%1 and %2 overlap by %3 x %4").arg(name(children[i]), name(children[j]))
                                 .arg(both.width()).arg(both.height());
            }
        }
        for (QWidget *child : children)
            checkTree(window, child, found);
    }

    MkLayoutCheck() = delete;
};

// Fails the test with every problem the check finds, each on a line of its own.
#define MK_VERIFY_LAYOUT(window, kind, ...)                                                                  \
    do {                                                                                                     \
        const QStringList layoutProblems = MkLayoutCheck::problems(window, kind, ##__VA_ARGS__);             \
        for (const QString &layoutProblem : layoutProblems)                                                  \
            qWarning("layout: %s", qPrintable(layoutProblem));                                              \
        QVERIFY2(layoutProblems.isEmpty(),                                                                   \
                 qPrintable(QStringLiteral("%1 layout problems").arg(layoutProblems.size())));              \
    } while (false)

#endif // MKLAYOUTCHECK_H
