/*
 * Qt Test suite for the image editor on an editor panel. Before each test, init gives the pixmap
 * factory a 120 by 80 dark gray picture, adds a Pixmap item that takes that size, sets its format
 * to Source, and selects it. Tests type a width and a height or change the format list, then check
 * boundingRect and format against the undo count. Undo and redo are run in full to show that every
 * recorded entry can be taken back and replayed.
 */
#include "EditorPanelFixture.h"
#include "MkPixmap.h"
#include "MkPixmapFactory.h"
#include "MkLayoutCheck.h"
#include "MkScreenshot.h"
#include "MkShapeTypes.h"
#include "MkTestProgramItemTypes.h"

#include <QComboBox>
#include <QPixmap>
#include <QStackedWidget>

// The image editor in the panel of an editor page: width, height and
// display format go straight to the image, without undo.
class tst_MkWidgetItemImageEditor : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<EditorPanelFixture> f;
    MkPixmap *image = nullptr;

    QLineEdit *width() const { return f->field<QLineEdit>("imageEditor", "lineEdit"); }
    QLineEdit *height() const { return f->field<QLineEdit>("imageEditor", "lineEdit_2"); }
    QComboBox *format() const { return f->field<QComboBox>("imageEditor", "comboBox"); }

private slots:
    void initTestCase() { registerProgramItemTypes(); }
    void init()
    {
        f.reset(new EditorPanelFixture);
        QPixmap picture(120, 80);
        picture.fill(Qt::darkGray);
        // The factory gets the picture before the item is added, and the new item shows its 120 by
        // 80 size.
        MkPixmapFactory::getInstance()->setPixmap(picture, picture.rect());
        image = dynamic_cast<MkPixmap *>(f->add(ShapeType::Pixmap));
        // A failed cast fails the test here rather than crashing later.
        QVERIFY(image);
        image->setFormat(MkPixmap::Source);
        f->select(image);
    }
    void cleanup() { f.reset(); }

    void showsTheImage()
    {
        // Page 6 of the panel's stacked widget is the image editor.
        QCOMPARE(f->field<QStackedWidget>("stackedWidget")->currentIndex(), 6);
        QCOMPARE(f->field<QStackedWidget>("stackedWidget")->currentWidget()->objectName(), QStringLiteral("imageEditor"));
        QCOMPARE(width()->text(), QStringLiteral("120"));
        QCOMPARE(height()->text(), QStringLiteral("80"));
        QCOMPARE(format()->currentIndex(), int(MkPixmap::Source));
        QCOMPARE(format()->itemText(1), QStringLiteral("binary"));
        QCOMPARE(f->stack()->count(), 0);
        QVERIFY(MkScreenshot::save(f->panel(), QStringLiteral("editor-panel-image")));
        MK_VERIFY_LAYOUT(f->panel(), MkLayoutCheck::Dialog, "editor-panel-image");
    }

    // Each entry that changes the image is one undo step.
    void entriesAreUndoSteps_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("shownWidth");
        QTest::addColumn<int>("steps");
        // Each row types a width and then a height of 40; "250" makes two steps, while "2500", "0"
        // and the width already shown leave the width at 120, so only the height is recorded.
        QTest::newRow("a whole number") << "250" << 250.0 << 2;
        QTest::newRow("beyond 2000") << "2500" << 120.0 << 1;
        QTest::newRow("zero") << "0" << 120.0 << 1;
        QTest::newRow("the width shown") << "120" << 120.0 << 1;
    }

    void entriesAreUndoSteps()
    {
        QFETCH(QString, text);
        QFETCH(double, shownWidth);
        QFETCH(int, steps);
        EditorPanelFixture::type(width(), text);
        QCOMPARE(image->boundingRect().width(), shownWidth);
        EditorPanelFixture::type(height(), "40");
        QCOMPARE(image->boundingRect().height(), 40.0);
        QCOMPARE(f->stack()->count(), steps);
        // Undoing everything returns the image to 120 by 80, and redoing everything gives
        // shownWidth by 40.
        while (f->stack()->canUndo())
            f->stack()->undo();
        QCOMPARE(image->boundingRect().size(), QSizeF(120, 80));
        while (f->stack()->canRedo())
            f->stack()->redo();
        QCOMPARE(image->boundingRect().size(), QSizeF(shownWidth, 40));
    }

    void theFormatIsOneUndoStep()
    {
        // On this list, a change of index made by the program is recorded as one step.
        format()->setCurrentIndex(MkPixmap::Binary);
        QCOMPARE(image->format(), int(MkPixmap::Binary));
        QCOMPARE(f->stack()->count(), 1);
        f->stack()->undo();
        QCOMPARE(image->format(), int(MkPixmap::Source));
        f->stack()->redo();
        QCOMPARE(image->format(), int(MkPixmap::Binary));
    }

    void aVectorDrawingShowsTheEmptyPage()
    {
        // A vector drawing uses the same page 6, but the image editor's inner stacked widget shows
        // page_2.
        f->select(f->add(ShapeType::VecGraph));
        QCOMPARE(f->field<QStackedWidget>("stackedWidget")->currentIndex(), 6);
        auto *pages = f->panel()->findChild<QWidget *>("imageEditor")->findChild<QStackedWidget *>("stackedWidget");
        QCOMPARE(pages->currentWidget()->objectName(), QStringLiteral("page_2"));
        QVERIFY(MkScreenshot::save(f->panel(), QStringLiteral("editor-panel-vector-drawing")));
        MK_VERIFY_LAYOUT(f->panel(), MkLayoutCheck::Dialog, "editor-panel-vector-drawing");
        // The image is no longer handed: nothing reaches it.
        format()->setCurrentIndex(MkPixmap::Gray);
        QCOMPARE(image->format(), int(MkPixmap::Source));
        f->select(nullptr);
        // With nothing selected, changing the format still leaves the image's format unchanged.
        format()->setCurrentIndex(MkPixmap::Binary);
        QCOMPARE(image->format(), int(MkPixmap::Source));
    }
};

QTEST_MAIN(tst_MkWidgetItemImageEditor)
#include "tst_MkWidgetItemImageEditor.moc"
