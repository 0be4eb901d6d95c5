/*
 * Qt Test suite for the fill editor on an editor panel. Before each test, init adds a rectangle
 * with a Line fill, a spacing of 0.5, an angle of 135 and the border on, then selects it. Tests
 * type into the spin boxes, emit or trigger the type list, and click the border check. They then
 * compare getFillParam with the value taken before the change and count undo commands, which shows
 * that only changes from the operator that differ from the stored fill are recorded.
 */
#include "EditorPanelFixture.h"
#include "MkFillParam.h"
#include "MkShapeTypes.h"
#include "MkTestProgramItemTypes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>

// The fill editor in the panel of an editor page: a change that differs
// from the item's fill is one undo step; nothing else is recorded.
class tst_MkWidgetItemFillEditor : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<EditorPanelFixture> f;
    MkAbstractGraphicsItem *rect = nullptr;

    QComboBox *fillType() const { return f->field<QComboBox>("fillWidget", "fillType"); }
    // Reads the rectangle's current fill on every call.
    MkFillParam fill() const { return rect->getFillParam(); }

private slots:
    void initTestCase() { registerProgramItemTypes(); }
    void init()
    {
        f.reset(new EditorPanelFixture);
        rect = f->add(ShapeType::Rect);
        MkFillParam param;
        param.fillType = int(FillType::Line);
        param.spac = 0.5;
        // An angle of 135 is above what the angle box can show.
        param.angle = 135;
        param.isEnableBorder = true;
        rect->setFillParam(param);
        f->select(rect);
    }
    void cleanup() { f.reset(); }

    void loadingShowsTheFillAndRecordsNothing()
    {
        QCOMPARE(fillType()->currentIndex(), int(FillType::Line));
        QCOMPARE(f->field<QDoubleSpinBox>("fillWidget", "spac")->value(), 0.5);
        // Angles above 99.99 degrees cannot be shown, nor written back untouched.
        QCOMPARE(f->field<QDoubleSpinBox>("fillWidget", "angle")->value(), 99.99);
        QVERIFY(f->field<QCheckBox>("fillWidget", "isEnableBorder")->isChecked());
        QCOMPARE(f->stack()->count(), 0);
        // Leaving both boxes unchanged must not write the clamped 99.99 back over 135.
        for (const char *name : {"spac", "angle"})
            EditorPanelFixture::leave(f->field<QDoubleSpinBox>("fillWidget", name));
        QCOMPARE(f->stack()->count(), 0);
        QCOMPARE(fill().angle, 135.0);
        QCOMPARE(fill().spac, 0.5);
    }

    // Each row gives a box, the typed text and the number of commands expected; "0.50" equals the
    // stored 0.5 and records nothing, while 99.5 differs from the stored 135 and counts as a
    // change even though it is below the 99.99 shown.
    void aChangedFieldIsOneUndoStep_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("commands");
        QTest::newRow("spacing") << "spac" << "1.25" << 1;
        QTest::newRow("same spacing") << "spac" << "0.50" << 0;
        QTest::newRow("angle") << "angle" << "45" << 1;
        QTest::newRow("below the shown angle") << "angle" << "99.5" << 1;
    }

    void aChangedFieldIsOneUndoStep()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(int, commands);
        const MkFillParam before = fill();
        EditorPanelFixture::type(f->field<QDoubleSpinBox>("fillWidget", name.toLatin1()), text);
        QCOMPARE(f->stack()->count(), commands);
        // When nothing is recorded, the fill must also be unchanged.
        if (!commands) {
            QVERIFY(fill() == before);
            return;
        }
        // The expected value is parsed from the typed text, so "1.25" becomes 1.25.
        const double value = text.toDouble();
        QCOMPARE(name == "spac" ? fill().spac : fill().angle, value);
        f->stack()->undo();
        QVERIFY(fill() == before);
        f->stack()->redo();
        QCOMPARE(name == "spac" ? fill().spac : fill().angle, value);
    }

    void aStoredZeroEqualsOnlyZero()
    {
        MkFillParam param = fill();
        param.spac = 0;
        rect->setFillParam(param);
        f->select(nullptr);
        // Reselecting the item loads the stored zero into the box.
        f->select(rect);
        EditorPanelFixture::type(f->field<QDoubleSpinBox>("fillWidget", "spac"), "0");
        QCOMPARE(f->stack()->count(), 0);
        // Even a difference of 0.01 from zero counts as a change and is stored.
        EditorPanelFixture::type(f->field<QDoubleSpinBox>("fillWidget", "spac"), "0.01");
        QCOMPARE(f->stack()->count(), 1);
        QCOMPARE(fill().spac, 0.01);
    }

    void theTypeIsAChoiceOfTheOperator()
    {
        // The program's own index changes reach nothing.
        fillType()->setCurrentIndex(int(FillType::None));
        QCOMPARE(f->stack()->count(), 0);
        QCOMPARE(fill().fillType, int(FillType::Line));
        // Choosing the type the item has records nothing; another, one step.
        emit fillType()->activated(int(FillType::Line));
        QCOMPARE(f->stack()->count(), 0);
        // Putting the list back on Line first gives the Down key a known start, so it moves to the
        // next entry, ULine.
        fillType()->setCurrentIndex(int(FillType::Line));
        QTest::keyClick(fillType(), Qt::Key_Down);
        QCOMPARE(fill().fillType, int(FillType::ULine));
        QCOMPARE(f->stack()->count(), 1);
        f->stack()->undo();
        QCOMPARE(fill().fillType, int(FillType::Line));
    }

    void borderOffAndOnAreTwoSteps()
    {
        auto *border = f->field<QCheckBox>("fillWidget", "isEnableBorder");
        border->click();
        QVERIFY(!fill().isEnableBorder);
        border->click();
        QVERIFY(fill().isEnableBorder);
        // Each click is its own command, so turning the border off and on again makes two steps.
        QCOMPARE(f->stack()->count(), 2);
        f->stack()->undo();
        QVERIFY(!fill().isEnableBorder);
    }

    void withoutAnItemNothingIsTouched()
    {
        // With nothing selected, typing into the box and choosing a type both reach nothing, so
        // the spacing stays 0.5.
        f->select(nullptr);
        EditorPanelFixture::type(f->field<QDoubleSpinBox>("fillWidget", "spac"), "3");
        emit fillType()->activated(int(FillType::None));
        QCOMPARE(f->stack()->count(), 0);
        QCOMPARE(fill().spac, 0.5);
    }
};

QTEST_MAIN(tst_MkWidgetItemFillEditor)
#include "tst_MkWidgetItemFillEditor.moc"
