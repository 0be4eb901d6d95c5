#include "MkLayoutCheck.h"
#include "MkScreenshot.h"
#include "MkSlotNameGuard.h"
#include "MkWidgetGeometricItem.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

// The shape picker: each button reports its shape type once, then the popup
// hides; losing the active-window state hides it without a choice.
class tst_MkWidgetGeometricItem : public QObject
{
    Q_OBJECT

private slots:
    void eachButtonEmitsItsTypeThenHides_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("type");
        QTest::newRow("line") << "btnLine" << 1;
        QTest::newRow("ellipse") << "btnEllipse" << 2;
        QTest::newRow("point") << "btnPoint" << 3;
        QTest::newRow("rectangle") << "btnRectangle" << 0;
        QTest::newRow("polygon") << "btnPolygon" << 4;
        QTest::newRow("test pattern") << "btnTdot" << 9;
    }

    void eachButtonEmitsItsTypeThenHides()
    {
        QFETCH(QString, button);
        QFETCH(int, type);
        MkSlotNameGuard slotNames;
        MkWidgetGeometricItem picker;
        picker.show();
        bool visibleAtEmission = false;
        QSignalSpy choices(&picker, &MkWidgetGeometricItem::sigButtonClick);
        connect(&picker, &MkWidgetGeometricItem::sigButtonClick, this,
                [&] { visibleAtEmission = picker.isVisible(); });
        picker.findChild<QPushButton *>(button)->click();
        QCOMPARE(choices.count(), 1);
        QCOMPARE(choices.first().first().toInt(), type);
        QVERIFY(visibleAtEmission);
        QVERIFY(picker.isHidden());
    }

    void deactivationHidesWithoutAChoice()
    {
        MkWidgetGeometricItem picker;
        picker.setWindowFlags(Qt::FramelessWindowHint);
        picker.show();
        QVERIFY(MkScreenshot::save(&picker, QStringLiteral("editor-shape-picker")));
        MK_VERIFY_LAYOUT(&picker, MkLayoutCheck::Dialog, "editor-shape-picker");
        QSignalSpy choices(&picker, &MkWidgetGeometricItem::sigButtonClick);
        QEvent deactivate(QEvent::WindowDeactivate);
        QApplication::sendEvent(&picker, &deactivate);
        QVERIFY(picker.isHidden());
        QCOMPARE(choices.count(), 0);
    }
};

QTEST_MAIN(tst_MkWidgetGeometricItem)
#include "tst_MkWidgetGeometricItem.moc"
