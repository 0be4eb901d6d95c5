/*
 * Qt Test cases for the shape picker, each building its own MkWidgetGeometricItem and finding its
 * buttons by object name. A data-driven case maps each button name to the integer sent by
 * sigButtonClick, and uses a lambda next to a QSignalSpy to check that the picker is still visible
 * when the signal fires and hidden afterwards. Other cases check that shape buttons point to
 * existing SVG resources, and that Close, Esc and deactivation emit nothing.
 */
#include "MkLayoutCheck.h"
#include "MkSlotNameGuard.h"
#include "MkWidgetGeometricItem.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

// The shape picker: each button reports its shape type once, then the popup
// hides; "Close", Esc and losing the active-window state hide it without a
// choice (a touch outside it: tst_MkWidgetEditor).
class tst_MkWidgetGeometricItem : public QObject
{
    Q_OBJECT

private slots:
    void eachButtonEmitsItsTypeThenHides_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("type");
        // Each row pairs an object name with the integer the signal must carry, so rectangle
        // expects 0 and the test pattern expects 9.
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
        // The lambda records visibility at the moment of emission, which proves the signal is sent
        // before the hide.
        bool visibleAtEmission = false;
        QSignalSpy choices(&picker, &MkWidgetGeometricItem::sigButtonClick);
        connect(&picker, &MkWidgetGeometricItem::sigButtonClick, this,
                [&] { visibleAtEmission = picker.isVisible(); });
        picker.findChild<QPushButton *>(button)->click();
        QCOMPARE(choices.count(), 1);
        // The first argument of the first recorded emission holds the type.
        QCOMPARE(choices.first().first().toInt(), type);
        QVERIFY(visibleAtEmission);
        QVERIFY(picker.isHidden());
    }

    void everyShapeHasItsPicture()
    {
        MkWidgetGeometricItem picker;
        for (const char *name : {"btnLine", "btnEllipse", "btnPoint", "btnRectangle", "btnPolygon"}) {
            const QString sheet = picker.findChild<QPushButton *>(name)->styleSheet();
            // Group 1 captures the resource path, for example ":/image/x.svg", which QFile::exists
            // then looks up among the compiled resources.
            const QRegularExpression image(QStringLiteral("border-image: url\\((:/image/\\w+\\.svg)\\);"));
            const QRegularExpressionMatch match = image.match(sheet);
            QVERIFY2(match.hasMatch(), name);
            QVERIFY2(QFile::exists(match.captured(1)), qPrintable(match.captured(1)));
        }
    }

    void closeAndEscHideWithoutAChoice()
    {
        MkWidgetGeometricItem picker;
        QSignalSpy choices(&picker, &MkWidgetGeometricItem::sigButtonClick);
        picker.show();
        picker.findChild<QPushButton *>(QStringLiteral("btnClose"))->click();
        QVERIFY(picker.isHidden());
        picker.show();
        // Esc goes to a child button, so the picker must react to a key that starts at a focused
        // child.
        QTest::keyClick(picker.findChild<QPushButton *>(QStringLiteral("btnEllipse")), Qt::Key_Escape);
        QVERIFY(picker.isHidden());
        QCOMPARE(choices.count(), 0);
    }

    void deactivationHidesWithoutAChoice()
    {
        MkWidgetGeometricItem picker;
        picker.show();
        MK_VERIFY_LAYOUT(&picker, MkLayoutCheck::Dialog, "editor-shape-picker");
        QSignalSpy choices(&picker, &MkWidgetGeometricItem::sigButtonClick);
        // A synthetic WindowDeactivate is delivered directly, so no second window has to take
        // activation.
        QEvent deactivate(QEvent::WindowDeactivate);
        QApplication::sendEvent(&picker, &deactivate);
        QVERIFY(picker.isHidden());
        QCOMPARE(choices.count(), 0);
    }
};

QTEST_MAIN(tst_MkWidgetGeometricItem)
#include "tst_MkWidgetGeometricItem.moc"
