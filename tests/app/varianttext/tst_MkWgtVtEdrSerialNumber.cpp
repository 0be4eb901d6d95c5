/*
 * Tests the serial-number page: each field is written into the bound source as it changes, binding
 * only fills the form, and a variant text's repeat counter keeps running when its entry is opened
 * and then cancelled. shown reads the five edits, the base combo and the two checkboxes in a fixed
 * order, so a whole form compares with one literal list.
 */
#include "MkModalDriver.h"
#include "MkScreenshot.h"
#include "MkSerialNumberSource.h"
#include "MkSlotNameGuard.h"
#include "MkVariantText.h"
#include "MkWgtVtEdrSerialNumber.h"
#include "MkWidgetVariantText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QtTest>

// The serial-number page writing each field into its source as it changes,
// and binding without writing anything back.
class tst_MkWgtVtEdrSerialNumber : public QObject
{
    Q_OBJECT

private:
    static QLineEdit *edit(QWidget &page, const char *name) { return page.findChild<QLineEdit *>(QLatin1String(name)); }

    static QStringList shown(QWidget &page)
    {
        QStringList fields;
        for (const char *name : {"BeginEdit", "CurrentEdit", "EndEdit", "IncrementEdit", "RepatEdit"})
            fields << edit(page, name)->text();
        fields << page.findChild<QComboBox *>("BinaryComboBox")->currentText();
        fields << (page.findChild<QCheckBox *>("leadingzero")->isChecked() ? "zeros" : "-");
        fields << (page.findChild<QCheckBox *>("loop")->isChecked() ? "loop" : "-");
        return fields;
    }

private slots:
    void aNewSourceShowsItsDefaults()
    {
        MkSlotNameGuard slotNames;
        MkWgtVtEdrSerialNumber page;
        MkSerialNumberSource source;
        page.setSource(&source);
        // Expected form for a new source: begin, current, end, increment, repeat, base, leading
        // zero, loop.
        QCOMPARE(shown(page), QStringList({"1", "1", "100", "1", "1", "Dec", "-", "-"}));
        QVERIFY(page.apply());
        QVERIFY(MkScreenshot::save(&page, QStringLiteral("variant-text-serial-number")));
    }

    void eachFieldWritesAtOnce()
    {
        MkWgtVtEdrSerialNumber page;
        MkSerialNumberSource source;
        page.setSource(&source);

        // keyClicks appends to the "1" already shown, so begin becomes 15.
        QTest::keyClicks(edit(page, "BeginEdit"), "5");
        QCOMPARE(source.getBegin(), quint64(15));
        // Clearing End is expected to write 0, while clearing RepatEdit below is expected to leave
        // the repeat count at 1.
        edit(page, "EndEdit")->clear();
        QCOMPARE(source.getEnd(), quint64(0));
        edit(page, "EndEdit")->setText(QStringLiteral("300"));
        edit(page, "CurrentEdit")->setText(QStringLiteral("255"));
        QCOMPARE(source.getCurrent(), quint64(255));
        edit(page, "IncrementEdit")->setText(QStringLiteral("2"));
        QCOMPARE(source.getIncrement(), quint64(2));
        edit(page, "RepatEdit")->clear();
        QCOMPARE(source.getRepeat(), quint32(1));
        QTest::keyClicks(edit(page, "RepatEdit"), "12");
        QCOMPARE(source.getRepeat(), quint32(12));
        // Signs and letters never reach the field.
        QTest::keyClicks(edit(page, "IncrementEdit"), "-e+");
        QCOMPARE(edit(page, "IncrementEdit")->text(), QStringLiteral("2"));

        // Index 2 of the base combo is expected to select upper-case hex, with "FF" as its rule.
        page.findChild<QComboBox *>("BinaryComboBox")->setCurrentIndex(2);
        QCOMPARE(source.getSys(), MkSerialNumberSource::HexUpper);
        QCOMPARE(source.getRule(), QStringLiteral("FF"));
        page.findChild<QCheckBox *>("leadingzero")->click();
        QVERIFY(source.getIsLeadingZero());
        page.findChild<QCheckBox *>("loop")->click();
        QVERIFY(source.getIsLoop());
    }

    // Binding fills the form only: values beyond the field's limit show
    // whole, and nothing is written back.
    void bindingWritesNothing()
    {
        MkWgtVtEdrSerialNumber page;
        MkSerialNumberSource first;
        page.setSource(&first);
        MkSerialNumberSource other;
        // 12345678901 goes beyond the field's limit yet is expected to show in full. The first
        // source still having a repeat count of 1 shows that binding the second wrote nothing into
        // the first.
        other.setEnd(Q_UINT64_C(12345678901));
        other.setRepeat(3);
        other.setSys(MkSerialNumberSource::HexLower);
        page.setSource(&other);
        QCOMPARE(shown(page), QStringList({"1", "1", "12345678901", "1", "3", "Hex_small", "-", "-"}));
        QCOMPARE(other.getEnd(), Q_UINT64_C(12345678901));
        QCOMPARE(first.getRepeat(), quint32(1));
    }

    // A repeat count of 3: opening the entry and cancelling in the middle
    // of a number leaves its remaining marks as they were.
    void openThenCancelLeavesTheRepeatCounterRunning()
    {
        MkVariantText text;
        auto *serial = new MkSerialNumberSource;
        serial->setRepeat(3);
        text.addSource(serial);
        text.updateSrcList();
        // The first update takes one of the three repeats of the number 1.
        text.update();
        QCOMPARE(text.getText(), QStringLiteral("1"));

        MkWidgetVariantText dialog;
        dialog.setVariantText(&text);
        QListView *list = dialog.findChild<QListView *>("listView");
        // Row 0 is made current so that btnEdit opens this source.
        list->selectionModel()->setCurrentIndex(list->model()->index(0, 0), QItemSelectionModel::ClearAndSelect);
        dialog.findChild<QPushButton *>("btnEdit")->click();
        dialog.findChild<QPushButton *>("btnCancel")->click();

        QStringList marks;
        for (int mark = 0; mark < 3; ++mark) {
            text.update();
            marks << text.getText();
        }
        // Trace: the first update used one repeat, so these three updates give 1, 1 and then 2; a
        // counter reset by the cancel would give 1, 1, 1.
        QCOMPARE(marks, QStringList({"1", "1", "2"}));
    }
};

QTEST_MAIN(tst_MkWgtVtEdrSerialNumber)
#include "tst_MkWgtVtEdrSerialNumber.moc"
