/*
 * Tests the application-wide input rules that MkPanelInput::install sets. Each test gets a fresh
 * scroll page holding a line edit, a spin box, a combo box and a slider above a large spacer, so
 * the page can scroll. init builds and shows the page with focus on the line edit, and cleanup
 * deletes it. turnTheWheel sends one synthetic notch to the centre of a box, and the tests then
 * read the box values and the page's scroll bar.
 */
#include "MkPanelInput.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QtTest>

namespace {
// One notch of the wheel towards the operator: the page goes down, a value down.
void turnTheWheel(QWidget *widget)
{
    // The event carries the widget's centre in local coordinates, plus the matching screen
    // position, so it lands over the box itself.
    const QPointF inside(widget->width() / 2.0, widget->height() / 2.0);
    // An angle delta of -120 is one standard notch, downward; no pixel delta is given.
    QWheelEvent wheel(inside, widget->mapToGlobal(inside.toPoint()), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // sendEvent delivers at once, so the test can check values as soon as this returns.
    QApplication::sendEvent(widget, &wheel);
}
} // namespace

// The panel's input rules: the wheel turns only the box that has the focus
// and scrolls the page over any other; combo rows follow the sheet.
class tst_MkPanelInput : public QObject
{
    Q_OBJECT

private:
    QScrollArea *page = nullptr;
    QDoubleSpinBox *diameter = nullptr;
    QComboBox *fill = nullptr;
    QSlider *power = nullptr;

    QWidget *box(const QString &name) const { return page->findChild<QWidget *>(name); }

private slots:
    // Installed once for the whole run; every page that init builds gets the same rules.
    void initTestCase() { MkPanelInput::install(*qApp); }

    void init()
    {
        // A form taller than its page, as a settings page on the smallest panel.
        page = new QScrollArea;
        auto *form = new QWidget;
        auto *layout = new QVBoxLayout(form);
        auto *name = new QLineEdit;
        layout->addWidget(name);
        diameter = new QDoubleSpinBox;
        diameter->setObjectName(QStringLiteral("diameter"));
        diameter->setRange(0, 1000);
        diameter->setValue(200);
        fill = new QComboBox;
        fill->setObjectName(QStringLiteral("fill"));
        fill->addItems({QStringLiteral("Line"), QStringLiteral("ULine"), QStringLiteral("None")});
        power = new QSlider(Qt::Horizontal);
        power->setObjectName(QStringLiteral("power"));
        power->setRange(0, 100);
        power->setValue(50);
        layout->addWidget(diameter);
        layout->addWidget(fill);
        layout->addWidget(power);
        // The 2000-pixel spacer makes the form far taller than the 200-pixel page, so a wheel
        // notch has room to scroll.
        layout->addSpacing(2000);
        page->setWidget(form);
        page->setWidgetResizable(true);
        page->resize(300, 200);
        page->show();
        // The window must be active before setFocus takes effect in init and in the tests.
        QApplication::setActiveWindow(page);
        QVERIFY(QTest::qWaitForWindowActive(page));
        // Focus starts on the line edit, so no box under test has it.
        name->setFocus();
    }

    void cleanup()
    {
        delete page;
        page = nullptr;
    }

    void theWheelOverAnUnfocusedBoxScrollsThePage_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("spin box") << "diameter";
        QTest::newRow("combo box") << "fill";
        QTest::newRow("slider") << "power";
    }

    void theWheelOverAnUnfocusedBoxScrollsThePage()
    {
        QFETCH(QString, name);
        QVERIFY(!box(name)->hasFocus());
        turnTheWheel(box(name));
        QCOMPARE(diameter->value(), 200.0);
        QCOMPARE(fill->currentIndex(), 0);
        QCOMPARE(power->value(), 50);
        QVERIFY(page->verticalScrollBar()->value() > 0);
    }

    void theWheelTurnsTheFocusedBox()
    {
        diameter->setFocus();
        QVERIFY(diameter->hasFocus());
        turnTheWheel(diameter);
        // One downward notch lowers the spin box by one step, 200 to 199, and the page does not
        // move.
        QCOMPARE(diameter->value(), 199.0);
        QCOMPARE(page->verticalScrollBar()->value(), 0);

        fill->setFocus();
        turnTheWheel(fill);
        // For the combo box the same notch moves to the next item, index 0 to 1.
        QCOMPARE(fill->currentIndex(), 1);
        QCOMPARE(page->verticalScrollBar()->value(), 0);
    }

    void theWheelAloneGivesNoBoxTheFocus()
    {
        for (const QWidget *widget : {static_cast<QWidget *>(diameter), static_cast<QWidget *>(fill),
                                      static_cast<QWidget *>(power)})
            QVERIFY2(!(widget->focusPolicy() & Qt::WheelFocus & ~Qt::StrongFocus), qPrintable(widget->objectName()));
        // Clicks and Tab still reach the boxes.
        QCOMPARE(diameter->focusPolicy(), Qt::StrongFocus);
        QCOMPARE(fill->focusPolicy(), Qt::StrongFocus);
    }

    void comboRowsFollowTheStyleSheet()
    {
        // Qt's own delegate for combo lists ignores the item rules of a sheet.
        QVERIFY(qobject_cast<QStyledItemDelegate *>(fill->itemDelegate()));
        auto *before = new QComboBox;
        // A combo box that has not been polished yet still has Qt's own delegate; fill was already
        // polished when its page was shown.
        QVERIFY(qobject_cast<QStyledItemDelegate *>(before->itemDelegate()) == nullptr);
        before->ensurePolished();
        // Polishing alone swaps in a QStyledItemDelegate, so every combo box gets one once it is
        // polished.
        QVERIFY(qobject_cast<QStyledItemDelegate *>(before->itemDelegate()));
        delete before;
    }
};

QTEST_MAIN(tst_MkPanelInput)
#include "tst_MkPanelInput.moc"
