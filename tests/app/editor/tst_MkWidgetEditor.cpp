#include "MkAbstractGraphicsTextItem.h"
#include "MkCoord.h"
#include "MkDataStreamUtil.h"
#include "MkDocumentBuilder.h"
#include "MkDocumentFile.h"
#include "MkEventLoopPulse.h"
#include "MkExcelSource.h"
#include "MkFileDialogs.h"
#include "MkFindChild.h"
#include "MkGraphics2DCodeItem.h"
#include "MkGraphicsDocument.h"
#include "MkGraphicsResizeItem.h"
#include "MkGraphicsScene.h"
#include "MkGraphicsTextItem.h"
#include "MkGraphicsView.h"
#include "MkIOSource.h"
#include "MkItemModel.h"
#include "MkMarkTestBench.h"
#include "MkMessageLog.h"
#include "MkModalDriver.h"
#include "MkObjectListRow.h"
#include "MkParamRangeManager.h"
#include "MkPermissionTable.h"
#include "MkRectangleStream.h"
#include "MkPixmap.h"
#include "MkProgramFolder.h"
#include "MkResidentMemory.h"
#include "MkRights.h"
#include "MkScreenshot.h"
#include "MkSendPenParam.h"
#include "MkSerialNumberSource.h"
#include "MkSerialText.h"
#include "MkSettingsManager.h"
#include "MkShapeBase.h"
#include "MkShapeManager.h"
#include "MkSlotNameGuard.h"
#include "MkStringSource.h"
#include "MkTcpServerSource.h"
#include "MkTcpSource.h"
#include "MkTestProgramItemTypes.h"
#include "MkUdpSource.h"
#include "MkVariantText.h"
#include "MkVariantTextManager.h"
#include "MkVecGraph.h"
#include "MkWidgetEditor.h"
#include "MkWidgetGeometricItem.h"
#include "MkWidgetItem2DCodeEditor.h"
#include "MkWidgetItemPropertyEditor.h"
#include "MkWidgetMatrix.h"
#include "PictureFiles.h"

#include <QBuffer>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QImage>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QProgressDialog>
#include <QRandomGenerator>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTcpServer>
#include <QTcpSocket>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTranslator>
#include <QUdpSocket>
#include <QUndoStack>
#include <QtTest>

#include <limits>

// The editor page driven as an operator drives it: its buttons, the shape
// picker, the file actions through the installed choosers, the edit actions
// and the pens, with real mark files in a temporary folder.
class tst_MkWidgetEditor : public QObject
{
    Q_OBJECT

private:
    // Owned by the test; created in init() and deleted in cleanup(), so each test function writes
    // its files into an empty folder.
    QTemporaryDir *folder = nullptr;
    // The page under test, rebuilt for every test function so no document, undo stack or selection
    // carries over from one test to the next.
    MkWidgetEditor *page = nullptr;
    // What the file choosers answer next ("" = cancelled), and what they were asked.
    QString openAnswer;
    // Read by both the Save and the Save As choosers installed in init(), so a test sets it before
    // pressing either button.
    QString saveAnswer;
    // Overwritten on every call of the generic open chooser; imports() compares it with the
    // picture and drawing suffixes the page offers.
    QStringList openFilters;
    // The own file the last As Save named to its dialog.
    QString saveAsDocumentFile;

    // All helpers below go through the page's current document, so they follow a document that New
    // or Open has replaced.
    MkGraphicsDocument *doc() const { return page->document(); }
    QUndoStack *stack() const { return doc()->undoStack(); }
    // The object list: column 1 holds the listed text and the ItemRole, column 2 the type name.
    QAbstractItemModel *model() const { return doc()->itemMag()->itemModel(); }
    // The text the object list shows for the item.
    QString listed(MkAbstractGraphicsItem *item) const
    {
        // The static cast relies on the document's item manager returning its MkItemModel as the
        // object-list model.
        auto *list = static_cast<MkItemModel *>(model());
        // rowOf finds the item's row; column 1 is the text column that the object list shows.
        return list->index(list->rowOf(item), 1).data().toString();
    }
    // Every file the tests write or expect goes through this, so it all lands in the per-test
    // folder and is removed with it.
    QString path(const QString &name) const { return folder->filePath(name); }
    // The files the test made in the program folder (the settings' own files aside).
    QStringList files() const
    {
        // Hidden files are included so that a stray temporary or hidden file left by a save is
        // also seen; sorting by name keeps the comparison order stable.
        QStringList names = QDir(folder->path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
        // The settings files recorded in init() are taken out, so an empty result means the test's
        // own actions created no file.
        for (const QString &own : settingsFiles)
            names.removeAll(own);
        return names;
    }
    // Filled in init() right after the settings are loaded, which is when they write their files
    // into the new folder.
    QStringList settingsFiles;

    // Defaults to QPushButton because most lookups are buttons; other widget types are named
    // explicitly.
    template <typename T = QPushButton>
    T *child(const char *name) const { return mkFindChild<T>(page, name); }
    // The right-hand stacked widget: page 0 is the tool page and page 2 the pen page, as
    // pensPage() checks.
    int rightPage() const { return child<QStackedWidget>("stackedWidget")->currentIndex(); }

    // Adds directly through the item manager, so no undo command is pushed; tests that count stack
    // entries therefore start from zero after calling it.
    MkAbstractGraphicsItem *add(ShapeType type, double x = 0, double y = 0)
    {
        // The rectangle is shifted by the negative of the position before the item is moved there;
        // for x = 40, y = 25 it starts at (-41, -26) and is 10 by 10.
        MkAbstractGraphicsItem *item = doc()->itemMag()->addShape(type, QRectF(-x - 1, -y - 1, 10, 10));
        item->setPos(x, y);
        return item;
    }

    // Clears first, so the selection is exactly the given list; an empty list leaves nothing
    // selected.
    void select(const QList<MkAbstractGraphicsItem *> &items)
    {
        // Selection changes drive the page's slots, such as the pen shown in cbbPens2 and the
        // right page, so tests select through the scene rather than through the page.
        doc()->scene()->clearSelection();
        for (MkAbstractGraphicsItem *item : items)
            item->setSelected(true);
    }

    // The document as the item manager serializes it; tests compare it with file contents and with
    // its earlier values to prove a document unchanged or saved exactly.
    QByteArray stream() const
    {
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        doc()->itemMag()->save(out);
        return bytes;
    }

    // An empty array stands for a file that could not be opened, which is also what a missing file
    // compares equal to.
    static QByteArray content(const QString &file)
    {
        QFile in(file);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }

    // True only when the file opened and every byte was written; a short write counts as failure.
    static bool writeFile(const QString &file, const QByteArray &bytes)
    {
        QFile out(file);
        return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size();
    }

    // What this process has read so far (bytes through read calls).
    static qint64 bytesRead()
    {
        // This is the Linux per-process I/O accounting file; its rchar line counts the bytes
        // passed through read calls, cached or not.
        QFile io(QStringLiteral("/proc/self/io"));
        // Where the file cannot be opened, or has no rchar line, 0 is returned, so the difference
        // taken around an open is then 0.
        if (!io.open(QIODevice::ReadOnly))
            return 0;
        for (const QByteArray &line : io.readAll().split('\n')) {
            if (line.startsWith("rchar:"))
                return line.mid(6).trimmed().toLongLong();
        }
        return 0;
    }

    // A mark file of count copies of one rectangle in a grid, as a large
    // document holds them (their ids repeat; the document numbers them afresh).
    static bool writeRectangles(const QString &file, int count)
    {
        QFile out(file);
        // Succeeds only if at least one byte was written and the buffer was flushed, so a later
        // read by the page sees the whole stream.
        return out.open(QIODevice::WriteOnly) && out.write(rectangleStream(count)) > 0 && out.flush();
    }

    // Chooses an entry of the menu that the next action opens; an empty
    // text dismisses it.
    void answerMenu(const QString &text, int tries = 200)
    {
        // Must be called before the action that opens the menu, because QMenu::exec runs its own
        // loop; this timer fires inside that loop.
        QTimer::singleShot(20, this, [this, text, tries] {
            // The popup may not be up yet when the timer first fires, so each miss schedules
            // another try 20 ms later, up to 200 tries, about four seconds.
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu) {
                if (tries > 0)
                    answerMenu(text, tries - 1);
                return;
            }
            // All entry texts are recorded before anything is chosen, so mirrorMenu() can check
            // the offered entries even when the menu is dismissed.
            menuTexts.clear();
            for (QAction *action : menu->actions())
                menuTexts.append(action->text());
            for (QAction *action : menu->actions()) {
                if (action->text() == text) {
                    // A real click at the centre of the action's rectangle triggers it as an
                    // operator would and closes the menu, letting exec return.
                    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
                    return;
                }
            }
            // No entry matched, which is always the case for an empty text, so the menu is closed
            // without triggering anything.
            menu->close();
        });
    }
    // Rewritten by every answerMenu() that finds a menu; stays as it was if no popup appeared.
    QStringList menuTexts;

private slots:
    void initTestCase()
    {
        // Registered once for the whole run, since item type registration outlives each page.
        registerProgramItemTypes();
    }

    void init()
    {
        // A new temporary folder per test; MkProgramFolder points at it so settings and saved
        // files stay inside it.
        folder = new QTemporaryDir;
        QVERIFY(folder->isValid());
        MkProgramFolder::setPath(folder->path());
        // Released and reloaded so both singletons read from the new program folder rather than
        // keeping data from the previous test.
        MkParamRangeManager::release();
        MkParamRangeManager::getInstance()->load();
        MkSettingsManager::release();
        MkSettingsManager::getInstance()->load();
        // Taken after the loads, because loading may create the settings files; files() leaves out
        // exactly these names.
        settingsFiles = QDir(folder->path()).entryList(QDir::Files | QDir::Hidden);
        // Both answers start empty, so any chooser reached without the test setting an answer
        // behaves as cancelled.
        openAnswer.clear();
        saveAnswer.clear();
        MkFileDialogs::Choosers choosers;
        // The choosers return the test's current answers at the moment the page asks, so a test
        // can change them between button presses.
        choosers.openFile = [this](const QStringList &filters, QWidget *) {
            openFilters = filters;
            return openAnswer;
        };
        choosers.openMarkFile = [this](QWidget *) { return openAnswer; };
        choosers.fileManager = [this](QWidget *) { return openAnswer; };
        choosers.saveFile = [this](QWidget *) { return saveAnswer; };
        // Records which file the page offers as its own document; saveOpenAndSaveAs() checks that
        // it is the current file.
        choosers.saveAsFile = [this](QWidget *, const QString &documentFile) {
            saveAsDocumentFile = documentFile;
            return saveAnswer;
        };
        // Installed before the page is created, so the page's file actions go through these
        // choosers instead of real dialogs.
        MkFileDialogs::install(choosers);
        MkSlotNameGuard slotNames;
        page = new MkWidgetEditor;
        // A fixed size keeps button positions and screenshots the same from run to run.
        page->resize(817, 533);
    }

    void cleanup()
    {
        // The page is deleted first, while the choosers, the document I/O and the folder it may
        // still use exist.
        delete page;
        page = nullptr;
        MkFileDialogs::install({});
        MkDocumentFile::setIo({});
        // Variable texts are held by a manager that outlives the page; clearing it stops sources
        // from one test appearing in the next.
        MkVariantTextManager::getInstance()->deleteAll();
        MkProgramFolder::setPath(QString());
        // Deleting the temporary folder removes every file the test wrote.
        delete folder;
        folder = nullptr;
    }

    void formAsBuilt()
    {
        // Fill is the login's to use or not (the main window applies the rights).
        QVERIFY(child("btnFill")->isEnabled());
        QVERIFY(child<QComboBox>("cbbPens")->isHidden());
        // The pen list offers 16 entries labelled 1 to 16; index 15 is pen 16.
        QCOMPARE(child<QComboBox>("cbbPens2")->count(), 16);
        QCOMPARE(child<QComboBox>("cbbPens2")->itemText(15), QStringLiteral("16"));
        QCOMPARE(child<QSpinBox>("spinBoxMove")->value(), 10);
        QCOMPARE(child<QDoubleSpinBox>("spinBoxAngle")->value(), 30.0);
        QCOMPARE(rightPage(), 0);
        // The shape picker is its own top-level window, which is why
        // aTouchOutsideThePickerOnlyClosesIt() clicks through its own window handle.
        QVERIFY(page->shapePicker()->isWindow());
        QVERIFY(page->propertyEditor()->isHidden());
        QVERIFY(child("btnNewFile")->styleSheet().contains(":/image/new_4.png"));
        // Checks the page's images are compiled into the resources, not only named in the style
        // sheet.
        QVERIFY(!QImage(QStringLiteral(":/image/new.png")).isNull());
        QVERIFY(!QImage(QStringLiteral(":/image/Line.svg")).isNull());

        // Items at scattered positions give the screenshots something to show on the canvas and in
        // the object list.
        add(ShapeType::Rect, -30, -20);
        add(ShapeType::Text, 10, 10);
        add(ShapeType::Ellipse, 20, -30);
        page->show();
        doc()->slotViewDisplayItem();
        QVERIFY(MkScreenshot::save(page, QStringLiteral("editor-page-tools")));
        // Showing the object list switches the right-hand page; hiding it must bring back page 0.
        page->displayObjectItem(true);
        QVERIFY(MkScreenshot::save(page, QStringLiteral("editor-page-object-list")));
        page->displayObjectItem(false);
        QCOMPARE(rightPage(), 0);
    }

    void creationSourcesMakeOneItemAndOneCommand_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("typeName");
        QTest::newRow("text") << "page" << "btnText" << "Text";
        QTest::newRow("2D code") << "page" << "btnQRCode" << "QRCode";
        QTest::newRow("barcode") << "page" << "btnBarCode" << "BarCode";
        QTest::newRow("line") << "picker" << "btnLine" << "Line";
        QTest::newRow("ellipse") << "picker" << "btnEllipse" << "Ellipse";
        QTest::newRow("rectangle") << "picker" << "btnRectangle" << "Rect";
        QTest::newRow("polygon") << "picker" << "btnPolygon" << "Polygon";
        QTest::newRow("test pattern") << "picker" << "btnTdot" << "TDOT";
        // The point button closes the picker but adds no item and no command.
        QTest::newRow("point makes nothing") << "picker" << "btnPoint" << "";
    }

    void creationSourcesMakeOneItemAndOneCommand()
    {
        QFETCH(QString, source);
        QFETCH(QString, button);
        QFETCH(QString, typeName);
        // Picker buttons are reached by opening the picker with btnGeometric; a choice must close
        // it again.
        if (source == "picker") {
            child("btnGeometric")->click();
            QVERIFY(page->shapePicker()->isVisible());
            page->shapePicker()->findChild<QPushButton *>(button)->click();
            QVERIFY(page->shapePicker()->isHidden());
        } else {
            child(button.toLatin1().constData())->click();
        }
        // One item, one stack entry and one model row per button, or none of each for the point
        // button.
        const int made = typeName.isEmpty() ? 0 : 1;
        QCOMPARE(page->itemList().size(), made);
        QCOMPARE(stack()->count(), made);
        QCOMPARE(model()->rowCount(), made);
        if (!made)
            return;
        // Column 2 of the first row holds the type name of the new item.
        QCOMPARE(model()->index(0, 2).data().toString(), typeName);
        // Undoing the creation must empty both the page and the object list; redo must bring both
        // back.
        stack()->undo();
        QVERIFY(page->isEmpty());
        QCOMPARE(model()->rowCount(), 0);
        stack()->redo();
        QCOMPARE(page->itemList().size(), 1);
        QCOMPARE(model()->rowCount(), 1);
    }

    // Trace: three rows are made, the first is deleted (2 rows), a text is added (3 rows, the new
    // one at row 2), undo and redo put it back at row 2, and two more undos remove it and bring
    // the deleted item back to row 0.
    void creationUndoAfterDeletionsKeepsRows()
    {
        child("btnText")->click();
        child("btnText")->click();
        child("btnQRCode")->click();
        // Reads the item stored under ItemRole in the text column of a row.
        auto itemAt = [this](int row) {
            return model()->index(row, 1).data(MkItemModel::ItemRole).value<MkAbstractGraphicsItem *>();
        };
        MkAbstractGraphicsItem *first = itemAt(0);
        select({first});
        child("btnDelete")->click();
        child("btnText")->click();
        QCOMPARE(model()->rowCount(), 3);
        MkAbstractGraphicsItem *last = itemAt(2);
        child("btnUndo")->click();
        QCOMPARE(model()->rowCount(), 2);
        child("btnRedo")->click();
        // After the redo the item must take its old row, not the end of a list shortened by the
        // deletion.
        QCOMPARE(MkObjectListRow::find(model(), last), 2);
        child("btnUndo")->click();
        child("btnUndo")->click();
        QCOMPARE(MkObjectListRow::find(model(), first), 0);
        QCOMPARE(page->itemList().size(), 3);
    }

    // A touch outside the open shape picker only closes it: a touch on New
    // beside it leaves the job as it was. A touch on a shape still adds it.
    void aTouchOutsideThePickerOnlyClosesIt()
    {
        // One existing item so that New would have something to ask about if it acted.
        add(ShapeType::Rect);
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page));
        MkWidgetGeometricItem *picker = page->shapePicker();
        QPushButton *newFile = child("btnNewFile");
        // The centre of New in page coordinates; the check below makes sure the picker's frame
        // does not cover it, or the click would land on the picker.
        const QPoint onNew = newFile->mapTo(page, newFile->rect().center());
        child("btnGeometric")->click();
        QVERIFY(picker->isVisible());
        QVERIFY(!picker->frameGeometry().contains(page->mapToGlobal(onNew)));
        // "Don't save" is prepared so that a question from New would be answered and recorded; an
        // empty list of boxes proves New never acted.
        MkModalDriver driver;
        driver.setAnswer(QStringLiteral("Don't save"));
        // A real window click, not QPushButton::click(), so the press goes through the popup
        // handling that closes the picker.
        QTest::mouseClick(page->windowHandle(), Qt::LeftButton, {}, onNew);
        QTRY_VERIFY_WITH_TIMEOUT(picker->isHidden(), MkMarkTestBench::WaitMs);
        // Lets any queued handling of the click run before nothing-happened is checked.
        QTest::qWait(50);
        QCOMPARE(driver.boxes(), QStringList());
        QCOMPARE(page->itemList().size(), 1);
        QCOMPARE(stack()->count(), 0);

        child("btnGeometric")->click();
        QVERIFY(picker->isVisible());
        // The picker is a separate window, so it must be exposed before a click on its window
        // handle is delivered.
        QVERIFY(QTest::qWaitForWindowExposed(picker));
        auto *line = picker->findChild<QPushButton *>(QStringLiteral("btnLine"));
        // The line button is hit through the picker's own window, which adds the line and closes
        // the picker.
        QTest::mouseClick(picker->windowHandle(), Qt::LeftButton, {}, line->mapTo(picker, line->rect().center()));
        QTRY_VERIFY_WITH_TIMEOUT(picker->isHidden(), MkMarkTestBench::WaitMs);
        QCOMPARE(page->itemList().size(), 2);
    }

    void imports_data()
    {
        // box: empty when no message is expected; otherwise the part before '|' starts the message
        // and the part after must appear in it. With no '|' the second part is empty and
        // contains() of an empty string holds.
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("items");
        QTest::addColumn<QString>("box");
        // A drawing of one subpath with four points: the start and three pen-down moves, as
        // imports() checks.
        const QByteArray plt = "PU 0 0;PD 400 0;PD 400 400;PD 0 0;";
        // A small black PNG made in memory, so the test needs no picture file of its own.
        QImage picture(40, 20, QImage::Format_RGB32);
        picture.fill(Qt::black);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        QTest::newRow("drawing") << "logo.plt" << plt << 1 << "";
        QTest::newRow("picture") << "logo.png" << png << 1 << "";
        // The suffix is compared case-sensitively: this is taken for a picture.
        QTest::newRow("drawing in capitals") << "LOGO.PLT" << plt << 0 << "Picture: The picture";
        // An empty file name makes imports() point the chooser at a file it never writes.
        QTest::newRow("missing drawing") << "" << QByteArray() << 0 << "Picture: The drawing";
        QTest::newRow("empty drawing") << "empty.plt" << QByteArray() << 0 << "Picture: The drawing";
        // Only setup and pen-up commands: the file reads but holds no stroke, so no item is made.
        QTest::newRow("drawing without strokes") << "setup.plt" << QByteArray("IN;SP1;PU0,0;SP0;") << 0
                                                 << "Picture: The drawing";
        QTest::newRow("drawing refused") << "arc.plt" << QByteArray("IN;PU0,0;PD100,0;AA0,0,90;") << 0
                                         << "Picture: The drawing|does not follow: AA";
        QTest::newRow("unreadable picture") << "broken.png" << QByteArray("not a picture") << 0 << "Picture: The picture";
    }

    // The document is first saved and opened so it has a path; the import must add to it without
    // changing that path.
    void imports()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, bytes);
        QFETCH(int, items);
        QFETCH(QString, box);
        const QString opened = path("doc.sld");
        QVERIFY(MkDocumentFile::save(*doc()->itemMag(), opened));
        QVERIFY(page->loadFile(opened));
        // For the missing-file row nothing is written, so the chooser returns a path that does not
        // exist.
        if (file.isEmpty())
            openAnswer = path("missing.plt");
        else {
            openAnswer = path(file);
            QVERIFY(writeFile(openAnswer, bytes));
        }
        QSignalSpy paths(page, &MkWidgetEditor::sigFilePathChanged);
        MkModalDriver driver;
        child("btnImage")->click();
        // The exact order of the filters the page passes to its chooser.
        QCOMPARE(openFilters, QStringList({"*.png", "*.jpg", "*.bmp", "*.jpeg", "*.gif", "*.pbm", "*.plt"}));
        // Pictures are read off the GUI thread.
        QTRY_COMPARE_WITH_TIMEOUT(page->itemList().size(), items, MkMarkTestBench::WaitMs);
        QCOMPARE(stack()->count(), items);
        // Which item type is made depends on the suffix compared case-sensitively, as the capitals
        // row shows.
        if (items)
            QCOMPARE(model()->index(0, 2).data().toString(), file.endsWith(".plt") ? "VecGraph" : "Pixmap");
        if (items && file.endsWith(".plt")) {
            // The drawing itself, not the placeholder of a missing one.
            const auto *drawing = dynamic_cast<const MkVecGraph *>(page->itemList().first()->getShapeBase());
            // One subpath of four points: (0,0), (400,0), (400,400) and (0,0) from the drawing
            // above.
            QCOMPARE(drawing->getGraph().toSubpathPolygons().size(), 1);
            QCOMPARE(drawing->getGraph().toSubpathPolygons().first().size(), 4);
        }
        // With the driver watching, every message box the import shows is recorded with its text.
        if (box.isEmpty()) {
            QVERIFY(driver.boxes().isEmpty());
        } else {
            QCOMPARE(driver.boxes().size(), 1);
            QVERIFY2(driver.boxes().first().startsWith(box.section(QLatin1Char('|'), 0, 0))
                             && driver.boxes().first().contains(box.section(QLatin1Char('|'), 1)),
                     qPrintable(driver.boxes().first()));
        }
        // The import joins the document, which stays the same file.
        QCOMPARE(page->currentFilePath(), opened);
        QCOMPARE(paths.count(), 0);
        // Only an import that made an item leaves the document with changes.
        QCOMPARE(page->hasUnsavedChanges(), items > 0);
    }

    // A header that claims more pixels than may be decoded is refused
    // before anything is decoded; the operator is told the size.
    void aPictureTooLargeIsRefusedByItsHeader()
    {
        openAnswer = path("huge.png");
        // A PNG whose header claims 40000 by 40000 pixels; at 4 bytes a pixel that is
        // 6,400,000,000 bytes, 6103.5 MB, shown rounded as 6104 MB.
        QVERIFY(writeFile(openAnswer, PictureFiles::pngClaiming(40000, 40000)));
        // The peak memory is sampled before and after, so only a rise caused by the refused import
        // counts.
        const double peakBefore = PictureFiles::peakMegabytes();
        MkModalDriver driver;
        child("btnImage")->click();
        QCOMPARE(driver.boxes(), QStringList(
                "Picture: The picture huge.png is 40000 x 40000 pixels: it would take 6104 MB once read, "
                "more than the 256 MB a picture may take."));
        QVERIFY(page->isEmpty());
        QCOMPARE(stack()->count(), 0);
        // A rise under 20 MB shows no pixel buffer of the claimed size was allocated.
        QVERIFY2(PictureFiles::peakMegabytes() - peakBefore < 20,
                 qPrintable(QStringLiteral("peak %1 MB").arg(PictureFiles::peakMegabytes())));
    }

    // A 4000 x 4000 picture is decoded while the page goes on serving its
    // events; the item keeps its pixels once, as grey levels.
    void aLargePictureLoadsWithThePageResponsive()
    {
        // 4000 by 4000 pixels at 4 bytes each is 64,000,000 bytes in memory; as Grayscale8 the
        // item keeps 16,000,000.
        QImage large(4000, 4000, QImage::Format_RGB32);
        {
            QPainter painter(&large);
            QLinearGradient gradient(0, 0, 4000, 4000);
            gradient.setColorAt(0, Qt::white);
            gradient.setColorAt(1, Qt::darkBlue);
            painter.fillRect(large.rect(), gradient);
            painter.setPen(QPen(Qt::black, 40));
            painter.drawEllipse(large.rect().adjusted(200, 200, -200, -200));
        }
        openAnswer = path("large.png");
        // Compression level 9 keeps the file small, while decoding still produces the full pixel
        // count.
        QVERIFY(large.save(openAnswer, "PNG", 9));
        // The test's own copy is dropped before the load so the memory it holds is not part of the
        // picture the page builds.
        large = QImage();
        page->resize(800, 480);
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page));

        // The pulse times turns of the event loop every 10 ms; a long turn means the GUI thread
        // was blocked by the load.
        MkEventLoopPulse pulse(10);
        MkModalDriver driver;
        pulse.start();
        child("btnImage")->click();
        // The progress dialog exists right after the click, which shows the decoding runs after
        // the click has returned.
        auto *progress = page->findChild<QProgressDialog *>();
        QVERIFY(progress);
        // Shown by hand so that the screenshot is taken whatever delay the dialog would wait
        // before showing itself.
        progress->show();
        QVERIFY(MkScreenshot::save(progress, QStringLiteral("editor-picture-progress")));
        QTRY_COMPARE_WITH_TIMEOUT(page->itemList().size(), 1, 60000);
        QTest::qWait(300);   // the page paints the new item
        pulse.stop();
        QVERIFY(driver.boxes().isEmpty());
        // Once the item is in place no progress dialog may be left among the page's children.
        QVERIFY(!page->findChild<QProgressDialog *>());
        qInfo("one turn of the page's loop took at most %lld ms (stood still at most %lld ms) in %lld ms of loading",
              pulse.longestBusyMs(), pulse.longestStallMs(), pulse.elapsedMs());
        QVERIFY2(pulse.longestBusyMs() < 500, qPrintable(QStringLiteral("one turn took %1 ms").arg(pulse.longestBusyMs())));

        // The item itself is the pixmap item, so the cast is on the item, not on its shape.
        const auto *image = dynamic_cast<const MkPixmap *>(page->itemList().first());
        QVERIFY(image);
        QCOMPARE(image->picture().size(), QSize(4000, 4000));
        QCOMPARE(image->picture().format(), QImage::Format_Grayscale8);
        QCOMPARE(stack()->count(), 1);
    }

    void thePictureProgressInChinese()
    {
        // The translation resource lives in a separate library, so it must be initialised before
        // the translator can load from it.
        Q_INIT_RESOURCE(z540_zh);
        QTranslator chinese;
        QVERIFY(chinese.load(QStringLiteral(":/Translation/z540_zh.qm")));
        QApplication::installTranslator(&chinese);
        openAnswer = path("small.png");
        // A small picture taken from the page's own resources, saved as the file to import.
        QVERIFY(QImage(QStringLiteral(":/image/new.png")).save(openAnswer));
        child("btnImage")->click();
        auto *progress = page->findChild<QProgressDialog *>();
        QVERIFY(progress);
        // Resized to its size hint so the screenshot shows the translated texts without clipping.
        progress->resize(progress->sizeHint());
        progress->show();
        QVERIFY(MkScreenshot::save(progress, QStringLiteral("editor-picture-progress-zh")));
        QTRY_COMPARE_WITH_TIMEOUT(page->itemList().size(), 1, MkMarkTestBench::WaitMs);
        // The translator is a local object, so it is removed here before it is destroyed at the
        // end of the test.
        QApplication::removeTranslator(&chinese);
    }

    // A document whose drawing file is gone still opens; the drawing shows
    // its placeholder.
    void aDrawingWhoseFileIsGoneKeepsItsPlaceholder()
    {
        openAnswer = path("logo.plt");
        // A drawing file with one stroke, so the import makes one vector item.
        QVERIFY(writeFile(openAnswer, "IN;SP1;PU0,0;PD100,0,100,100;"));
        child("btnImage")->click();
        QCOMPARE(page->itemList().size(), 1);
        const QString saved = path("drawing.sld");
        QVERIFY(MkDocumentFile::save(*doc()->itemMag(), saved));
        // The drawing file is removed after the document is saved, so the reopened document refers
        // to a file that no longer exists.
        QVERIFY(QFile::remove(openAnswer));

        QVERIFY(page->loadFile(saved));
        QCOMPARE(page->itemList().size(), 1);
        MkShapeBase *shape = page->itemList().first()->getShapeBase();
        QCOMPARE(shape->getShapeType(), ShapeType::VecGraph);
        // The reloaded graph is empty, yet painting must still produce lines, which are the
        // placeholder's.
        QVERIFY(dynamic_cast<const MkVecGraph *>(shape)->getGraph().isEmpty());
        shape->paint();
        QVERIFY(!shape->getLines().isEmpty());   // the placeholder
    }

    void cancelledImportChangesNothing()
    {
        // openAnswer is empty from init(), so the chooser cancels.
        QSignalSpy paths(page, &MkWidgetEditor::sigFilePathChanged);
        child("btnImage")->click();
        QCOMPARE(paths.count(), 0);
        QVERIFY(page->isEmpty());
    }

    // Save of an untitled document asks for a name and writes exactly the
    // document's stream under it with the suffix; the file reopens equal.
    void saveOpenAndSaveAs()
    {
        // Two items added without commands, so the saved file is the only thing that records them.
        add(ShapeType::Rect, 5, 5);
        add(ShapeType::Text, 20, 0);
        QSignalSpy paths(page, &MkWidgetEditor::sigFilePathChanged);
        // A name without suffix: the page must add ".sld" and write no file named "job".
        saveAnswer = path("job");
        child("btnSaveFile")->click();
        QCOMPARE(page->currentFilePath(), path("job.sld"));
        QCOMPARE(paths.count(), 1);
        QCOMPARE(paths.last().first().toString(), path("job.sld"));
        // The file holds exactly the bytes the document serializes to, nothing more.
        QCOMPARE(content(path("job.sld")), stream());
        QVERIFY(!QFile::exists(path("job")));

        saveAnswer = path("copy.sld");
        child("btnAsSaveFile")->click();
        // The dialog may replace the document's own file unasked, no other.
        QCOMPARE(saveAsDocumentFile, path("job.sld"));
        QCOMPARE(page->currentFilePath(), path("copy.sld"));
        QCOMPARE(content(path("copy.sld")), stream());

        // New on a document just saved clears it at once and announces an empty path.
        child("btnNewFile")->click();
        QVERIFY(page->isEmpty());
        QCOMPARE(page->currentFilePath(), QString());
        QCOMPARE(paths.last().first().toString(), QString());

        openAnswer = path("job.sld");
        child("btnOpenFile")->click();
        QCOMPARE(page->currentFilePath(), path("job.sld"));
        QCOMPARE(page->itemList().size(), 2);
        QCOMPARE(model()->rowCount(), 2);
        // Loads the file through a separate shape manager and saves it again; the page's stream
        // must equal that round trip.
        MkShapeManager direct;
        QFile file(path("job.sld"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QDataStream in(&file);
        QVERIFY(direct.load(in));
        QByteArray directBytes;
        QDataStream out(&directBytes, QIODevice::WriteOnly);
        direct.save(out);
        QCOMPARE(stream(), directBytes);
        // Opening a file starts with an empty undo stack.
        QCOMPARE(stack()->count(), 0);

        openAnswer = path("copy.sld");
        // The file manager action goes through its own chooser and opens as Open File does.
        child("btnFileManager")->click();
        QCOMPARE(page->currentFilePath(), path("copy.sld"));
        QCOMPARE(page->itemList().size(), 2);
    }

    void cancelledDialogsChangeNothing()
    {
        add(ShapeType::Rect);
        // One command from btnText; add() made none, so the stack stays at 1 if no dialog acted.
        child("btnText")->click();
        QSignalSpy paths(page, &MkWidgetEditor::sigFilePathChanged);
        child("btnSaveFile")->click();
        child("btnAsSaveFile")->click();
        child("btnOpenFile")->click();
        child("btnFileManager")->click();
        QCOMPARE(paths.count(), 0);
        QCOMPARE(page->itemList().size(), 2);
        QCOMPARE(stack()->count(), 1);
        // No file at all may appear in the folder when every chooser cancelled.
        QCOMPARE(files(), QStringList());
    }

    // New clears a saved document at once; one with changes is asked about
    // first: Save keeps the changes in the file, Cancel keeps the document.
    void newAsksAboutUnsavedChanges_data()
    {
        // named saves the document first; change says how it then differs; answer is given to the
        // question; asked and cleared are the expected outcome.
        QTest::addColumn<bool>("named");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("cleared");
        QTest::newRow("saved document") << true << "" << "" << false << true;
        // Adding a text and undoing it returns to the saved state, so nothing is asked.
        QTest::newRow("saved, then undone back to it") << true << "undone" << "" << false << true;
        QTest::newRow("edited, Cancel") << true << "edit" << "Cancel" << true << false;
        QTest::newRow("edited, Don't save") << true << "edit" << "Don't save" << true << true;
        QTest::newRow("edited, Save") << true << "edit" << "Save" << true << true;
        // Changing the pen of the selected item through the list counts as a change.
        QTest::newRow("pen changed") << true << "pen" << "Cancel" << true << false;
        // Clearing the undo stack, as a login does, must not make the unsaved edit forgotten.
        QTest::newRow("edited before a login cleared the undo stack") << true << "edit, login" << "Cancel" << true << false;
        QTest::newRow("untitled with items, Cancel") << false << "" << "Cancel" << true << false;
        // Save on an untitled document opens the Save chooser, which cancels because saveAnswer is
        // empty; the document then stays.
        QTest::newRow("untitled with items, Save cancelled") << false << "" << "Save" << true << false;
    }

    void newAsksAboutUnsavedChanges()
    {
        QFETCH(bool, named);
        QFETCH(QString, change);
        QFETCH(QString, answer);
        QFETCH(bool, asked);
        QFETCH(bool, cleared);
        // The rectangle is selected so that the pen change in the "pen" row applies to it.
        add(ShapeType::Rect)->setSelected(true);
        const QString file = path("job.sld");
        if (named) {
            saveAnswer = file;
            child("btnSaveFile")->click();
            // Cleared again so that a Save answered later on this document cancels unless the row
            // saved it already.
            saveAnswer.clear();
        }
        if (change.startsWith("edit"))
            child("btnText")->click();
        if (change == "undone") {
            child("btnText")->click();
            child("btnUndo")->click();
        }
        if (change == "pen")
            child<QComboBox>("cbbPens2")->setCurrentIndex(4);
        if (change.endsWith("login"))
            page->clearUndoStack();
        // Taken before New so a kept document can be checked item for item.
        const int items = page->itemList().size();
        QCOMPARE(page->hasUnsavedChanges(), asked);

        MkModalDriver driver;
        driver.setAnswer(answer);
        // The boxes are also stored as screenshots under this name.
        driver.saveBoxesAs(QStringLiteral("editor-new-question"));
        child("btnNewFile")->click();
        QCOMPARE(driver.boxes(), asked ? QStringList{": Save the changes to this document before starting a new one?"}
                                       : QStringList());
        if (asked)
            QCOMPARE(driver.lastButtons(), (QStringList{"Save", "Don't save", "Cancel"}));
        QCOMPARE(page->isEmpty(), cleared);
        if (!cleared) {
            QCOMPARE(page->itemList().size(), items);
            QVERIFY(page->hasUnsavedChanges());
        } else {
            // A cleared document has no path, whether it was saved first or discarded.
            QCOMPARE(page->currentFilePath(), QString());
            QVERIFY(!page->hasUnsavedChanges());
        }
        // Only the Save answer on a named document writes it; the file then holds all items
        // present before New.
        if (answer == "Save" && named) {
            MkShapeManager saved;
            QFile in(file);
            QVERIFY(in.open(QIODevice::ReadOnly));
            QDataStream stream(&in);
            QVERIFY(saved.load(stream));
            QCOMPARE(saved.getShapeList().size(), items);
        }
    }

    // An edit confirmed in the item window is one undo step: New asks about
    // it, Undo gives the old value back with the item kept, Redo applies it
    // again. A window closed with nothing changed adds no step.
    void itemWindowEditsAreUndoSteps_data()
    {
        // kind selects the edit made in the item window; before is the text after saving, after
        // the text once the window closes.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("text page's text") << "text" << "TEXT" << "abc";
        QTest::newRow("barcode's text") << "barcode" << "123456" << "abc";
        // The variable text is built and then turned off, so the item starts with its fixed text;
        // the radio button turns it back on, showing "sn-1000".
        QTest::newRow("switched to its variable text") << "switch" << "TEXT" << "sn-1000";
        // The first source of the table, the prefix, is edited from "sn-" to "zz".
        QTest::newRow("serial number's prefix") << "prefix" << "sn-1000" << "zz1000";
        QTest::newRow("Fixed Text added") << "fixed text" << "sn-1000" << "sn-1000lot";
        QTest::newRow("text left as it was") << "text unchanged" << "TEXT" << "TEXT";
        // The serial entry is opened and confirmed with nothing changed, so no step may be added.
        QTest::newRow("an entry confirmed as it was") << "entry unchanged" << "sn-1000" << "sn-1000";
    }

    void itemWindowEditsAreUndoSteps()
    {
        QFETCH(QString, kind);
        QFETCH(QString, before);
        QFETCH(QString, after);
        // A barcode item for the barcode row, a text item for every other.
        auto *item = dynamic_cast<MkAbstractGraphicsTextItem *>(add(kind == "barcode" ? ShapeType::BarCode
                                                                                        : ShapeType::Text));
        item->setFixedText(kind == "barcode" ? QStringLiteral("123456") : QStringLiteral("TEXT"));
        // Rows that need a variable text get a table of a prefix "sn-" and a serial number from
        // 1000, giving "sn-1000".
        if (kind != "text" && kind != "barcode" && kind != "text unchanged") {
            item->setEnableVariantText(true);
            auto *prefix = new MkStringSource;
            prefix->setText(QStringLiteral("sn-"));
            item->getVariantText()->addSource(prefix);
            auto *serial = new MkSerialNumberSource;
            serial->setEnd(9999);
            serial->setCurrent(1000);
            item->getVariantText()->addSource(serial);
            item->getVariantText()->updateSrcList();
            item->getVariantText()->getNext();
            item->fromVariantTextSetText();
            // Turned off only for the "switch" row, where the item window must turn it on.
            item->setEnableVariantText(kind != "switch");
        }
        // Saved first so that hasUnsavedChanges() reflects only the edit made in the window.
        saveAnswer = path("job.sld");
        child("btnSaveFile")->click();
        QCOMPARE(item->text(), before);
        QVERIFY(!page->hasUnsavedChanges());

        select({item});
        // Opens the item window for the single selected item.
        page->editItem();
        MkWidgetItemPropertyEditor *panel = page->propertyEditor();
        QVERIFY(panel->isVisible());
        // The barcode and text editors are different blocks of the window, with their fixed-text
        // line edits in different children.
        const char *editor = kind == "barcode" ? "page_barcode" : "textEditor2";
        QWidget *block = mkFindChild<QWidget>(panel, editor);
        auto *fixed = mkFindChild<QLineEdit>(kind == "barcode" ? mkFindChild<QWidget>(block, "widget_3")
                                                               : mkFindChild<QWidget>(block, "itemTextEditor"),
                                             "lineEdit");
        MkModalDriver driver;
        // Cancel answers the question New asks later, so an edited item is kept for the undo
        // checks.
        driver.setAnswer(QStringLiteral("Cancel"));
        // The variable-text dialog, as the operator works it.
        bool dialogDone = false;
        driver.onDialog([&](QWidget *dialog) {
            // Only the variable-text dialog, named "wvt", is worked, and only the first time it
            // opens.
            if (dialog->objectName() != QLatin1String("wvt") || dialogDone)
                return;
            dialogDone = true;
            QListView *list = mkFindChild<QListView>(dialog, "listView");
            // Presses a button of the dialog by its object name.
            auto press = [dialog](const char *name) { mkFindChild<QPushButton>(dialog, name)->click(); };
            QLineEdit *text = mkFindChild<QLineEdit>(mkFindChild<QWidget>(dialog, "FixedTextPage"), "lineEdit");
            if (kind == "fixed text") {
                press("btnFixedText");
                text->setText(QStringLiteral("lot"));
            } else {
                // Row 0 is the prefix source, row 1 the serial source; the chosen row is made
                // current before Edit.
                list->selectionModel()->setCurrentIndex(list->model()->index(kind == "prefix" ? 0 : 1, 0),
                                                        QItemSelectionModel::ClearAndSelect);
                press("btnEdit");
                if (kind == "prefix")
                    text->setText(QStringLiteral("zz"));
            }
            // Adds the edited or new source back to the table, then closes the dialog.
            press("btnAddSrc");
            press("btnClose");
        });
        if (kind == "text" || kind == "barcode") {
            // The fixed text is replaced by typing and confirmed with Return.
            fixed->selectAll();
            QTest::keyClicks(fixed, QStringLiteral("abc"));
            QTest::keyClick(fixed, Qt::Key_Return);
        } else if (kind == "text unchanged") {
            QTest::keyClick(fixed, Qt::Key_Return);
        } else if (kind == "switch") {
            mkFindChild<QRadioButton>(block, "rbVText")->click();
        } else {
            // Set opens the variable-text dialog; the handler above must have run while it was
            // open.
            mkFindChild<QPushButton>(block, "btnSet")->click();
            QVERIFY(dialogDone);
        }
        mkFindChild<QPushButton>(panel, "btnClose")->click();
        QCOMPARE(item->text(), after);
        // A confirmed edit is one step; an unchanged one adds none and leaves no unsaved changes.
        const bool changed = before != after;
        QCOMPARE(stack()->count(), changed ? 1 : 0);
        QCOMPARE(page->hasUnsavedChanges(), changed);

        child("btnNewFile")->click();
        // With nothing changed, New clears the document without asking.
        if (!changed) {
            QVERIFY(driver.boxes().isEmpty());
            QVERIFY(page->isEmpty());
            return;
        }
        QCOMPARE(driver.boxes(), QStringList{": Save the changes to this document before starting a new one?"});
        // Cancel keeps the same item object, not a rebuilt copy.
        QCOMPARE(page->itemList(), QList<MkAbstractGraphicsItem *>{item});
        child("btnUndo")->click();
        // Undo brings back the text the document was saved with, so it is also no longer unsaved.
        QCOMPARE(item->text(), before);
        QCOMPARE(page->itemList(), QList<MkAbstractGraphicsItem *>{item});
        QVERIFY(!page->hasUnsavedChanges());
        child("btnRedo")->click();
        QCOMPARE(item->text(), after);
        QVERIFY(page->hasUnsavedChanges());
    }

    // Open File and File ask as New does before a file chosen replaces a
    // document with changes; Cancel keeps it. A login without Save File is
    // offered no Save.
    void openAsksAboutUnsavedChanges_data()
    {
        // button is the open action pressed; maySave says whether the login holds the Save File
        // right; buttons are the expected choices of the question.
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("edited");
        QTest::addColumn<bool>("maySave");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<bool>("opened");
        const QStringList all{"Save", "Don't save", "Cancel"};
        // Unedited since it was saved, so the file opens without a question.
        QTest::newRow("saved document") << "btnOpenFile" << false << true << "" << QStringList() << true;
        QTest::newRow("edited, Cancel") << "btnOpenFile" << true << true << "Cancel" << all << false;
        QTest::newRow("edited, Don't save") << "btnOpenFile" << true << true << "Don't save" << all << true;
        QTest::newRow("edited, Save") << "btnOpenFile" << true << true << "Save" << all << true;
        QTest::newRow("File, edited, Cancel") << "btnFileManager" << true << true << "Cancel" << all << false;
        // Without the Save File right only Don't save and Cancel are offered.
        QTest::newRow("without Save File, Cancel")
            << "btnOpenFile" << true << false << "Cancel" << QStringList{"Don't save", "Cancel"} << false;
    }

    void openAsksAboutUnsavedChanges()
    {
        QFETCH(QString, button);
        QFETCH(bool, edited);
        QFETCH(bool, maySave);
        QFETCH(QString, answer);
        QFETCH(QStringList, buttons);
        QFETCH(bool, opened);
        // The other document is saved with this rectangle alone, so opening it yields one item.
        add(ShapeType::Rect);
        const QString other = path("other.sld");
        QVERIFY(MkDocumentFile::save(*doc()->itemMag(), other));
        const QString job = path("job.sld");
        saveAnswer = job;
        child("btnText")->click();
        // job.sld is saved with the rectangle and a text; an edit then adds a second text unsaved.
        child("btnSaveFile")->click();
        if (edited)
            child("btnText")->click();
        // Both the unsaved stream and the saved file are kept, to tell afterwards whether Save
        // wrote the file.
        const QByteArray unsaved = stream();
        const QByteArray saved = content(job);
        if (!maySave) {
            // Every function right except Save File is granted for the duration of the click.
            QStringList functions = MkPermissionTable::allFunctionIds();
            functions.removeAll(MkPermissionTable::SaveFile);
            MkRights::setGranted(QSet<QString>(functions.begin(), functions.end()));
        }

        MkModalDriver driver;
        driver.setAnswer(answer);
        driver.saveBoxesAs(QStringLiteral("editor-open-question"));
        openAnswer = other;
        child(qPrintable(button))->click();
        const QStringList all = MkPermissionTable::allFunctionIds();
        // All rights are granted again at once, so later tests start with every right.
        MkRights::setGranted(QSet<QString>(all.begin(), all.end()), true);
        QCOMPARE(driver.boxes(), buttons.isEmpty() ? QStringList()
                                                   : QStringList{": Save the changes to this document before opening another one?"});
        QCOMPARE(driver.lastButtons(), buttons);
        if (opened) {
            QCOMPARE(page->currentFilePath(), other);
            QCOMPARE(page->itemList().size(), 1);
        } else {
            QCOMPARE(page->currentFilePath(), job);
            QCOMPARE(stream(), unsaved);
            QVERIFY(page->hasUnsavedChanges());
        }
        // The file is rewritten only when the answer was Save.
        QCOMPARE(content(job), answer == "Save" ? unsaved : saved);
    }

    void opensThatFailLeaveTheDocument_data()
    {
        QTest::addColumn<QString>("how");
        // how says whether the chosen file is absent, cut to its first 9 bytes, or 64 bytes that
        // are not a document.
        QTest::newRow("missing") << "missing";
        QTest::newRow("truncated") << "truncated";
        QTest::newRow("damaged") << "damaged";
    }

    void opensThatFailLeaveTheDocument()
    {
        QFETCH(QString, how);
        add(ShapeType::Rect);
        const QString good = path("good.sld");
        QVERIFY(MkDocumentFile::save(*doc()->itemMag(), good));
        // Opened so the document has a path to keep; the text added next gives it an unsaved
        // change.
        QVERIFY(page->loadFile(good));
        child("btnText")->click();
        const QByteArray before = stream();
        openAnswer = path("bad.sld");
        // The missing row writes nothing, so the chooser returns a path with no file behind it.
        if (how == "truncated")
            QVERIFY(writeFile(openAnswer, content(good).left(9)));
        else if (how == "damaged")
            QVERIFY(writeFile(openAnswer, QByteArray(64, '\x7f')));
        QSignalSpy paths(page, &MkWidgetEditor::sigFilePathChanged);
        // Given up for the file chosen, the changes still stay when it fails.
        MkModalDriver driver;
        // The unsaved question is answered Don't save, so the failure box is the second box
        // recorded.
        driver.setAnswer(QStringLiteral("Don't save"));
        child("btnOpenFile")->click();
        QCOMPARE(driver.boxes().size(), 2);
        QVERIFY(driver.boxes().last().startsWith("Open File: The file was not opened"));
        QCOMPARE(paths.count(), 0);
        QCOMPARE(page->currentFilePath(), good);
        QCOMPARE(stream(), before);
        // The failed open must leave the document, its path, its stream and its undo step as they
        // were.
        QCOMPARE(stack()->count(), 1);
    }

    // A file that is not one document from its first byte to its last, or
    // is larger than a mark file may be, is refused and the open document
    // stays. A file refused by its size or by its head (an item count the
    // file cannot hold is damage; one it holds beyond 100,000 is too many) is
    // not read whole.
    void documentFilesRefused_data()
    {
        // peakMegabytes bounds the memory rise and readMegabytes the bytes read by the open; the 1
        // MB file of zeros may be read whole, the others must stay under 1 MB.
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<double>("peakMegabytes");
        QTest::addColumn<double>("readMegabytes");
        QTest::newRow("a file of zeros") << "zeros" << "is damaged or not a mark file" << 20.0 << 4.0;
        QTest::newRow("a document with bytes after it") << "trailing" << "is damaged or not a mark file" << 20.0 << 1.0;
        QTest::newRow("larger than 256 MB") << "huge" << "is 257 MB, more than the 256 MB a mark file may take"
                                            << 20.0 << 1.0;
        QTest::newRow("a count beyond its 200 bytes")
            << "count" << "is damaged or not a mark file" << 20.0 << 1.0;
        QTest::newRow("more than 100,000 items")
            << "items" << "holds 100,001 items, more than the 100,000 a document may hold" << 20.0 << 1.0;
        // 220 MB, all but its head a hole: read whole, it would cost as much.
        QTest::newRow("5,000,000 items in 220 MB")
            << "sparse" << "holds 5,000,000 items, more than the 100,000 a document may hold" << 20.0 << 1.0;
    }

    void documentFilesRefused()
    {
        QFETCH(QString, how);
        QFETCH(QString, reason);
        QFETCH(double, peakMegabytes);
        QFETCH(double, readMegabytes);
        add(ShapeType::Rect);
        const QString good = path("good.sld");
        QVERIFY(MkDocumentFile::save(*doc()->itemMag(), good));
        QVERIFY(page->loadFile(good));
        const QByteArray before = stream();
        openAnswer = path("bad.sld");
        // An empty variable-text table, the counter, then the item count.
        auto head = [](qint32 items) {
            QByteArray bytes;
            QDataStream out(&bytes, QIODevice::WriteOnly);
            out << qint32(0) << qint32(0) << qint32(0) << items;
            return bytes;
        };
        // A megabyte of zeros, which has to fail as a document, not as an empty one.
        if (how == "zeros") {
            QVERIFY(writeFile(openAnswer, QByteArray(1024 * 1024, '\0')));
        } else if (how == "trailing") {
            // A valid document followed by 16 zero bytes: the whole file must be one document.
            QVERIFY(writeFile(openAnswer, content(good) + QByteArray(16, '\0')));
        } else if (how == "count") {
            // A count of 2,147,483,647 items in a file of 16 + 184 = 200 bytes, which cannot hold
            // them.
            QVERIFY(writeFile(openAnswer, head(std::numeric_limits<qint32>::max()) + QByteArray(184, '\x11')));
            QCOMPARE(QFileInfo(openAnswer).size(), qint64(200));
        } else if (how == "items") {
            // 100,001 valid rectangles, one above the count a document may hold.
            QVERIFY(writeRectangles(openAnswer, 100001));
        } else if (how == "sparse") {
            // A 16-byte head claiming 5,000,000 items, then resized to 220 MB so the rest is a
            // hole that takes no disk space but would be read as zeros.
            QVERIFY(writeFile(openAnswer, head(5000000)));
            QFile sparse(openAnswer);
            QVERIFY(sparse.resize(220 * 1024 * 1024));
        } else {
            // Resized to one byte past the bound; the message shows that size rounded up as 257
            // MB.
            QFile huge(openAnswer);
            QVERIFY(huge.open(QIODevice::WriteOnly));
            QVERIFY(huge.resize(MkDocumentFile::MaxBytes + 1));
        }
        const double peakBefore = PictureFiles::peakMegabytes();
        const qint64 readBefore = bytesRead();
        MkModalDriver driver;
        child("btnOpenFile")->click();
        // The refusal may come after reading has begun off the GUI thread, so the box is waited
        // for.
        QTRY_COMPARE_WITH_TIMEOUT(driver.boxes().size(), 1, 60000);
        // Bytes read during the open, converted to megabytes.
        const double read = (bytesRead() - readBefore) / (1024.0 * 1024.0);
        QVERIFY2(driver.boxes().first().startsWith("Open File: The file was not opened: " + openAnswer + " " + reason),
                 qPrintable(driver.boxes().first()));
        // No progress dialog may outlive the refusal.
        QTRY_VERIFY_WITH_TIMEOUT(!page->findChild<QProgressDialog *>(), MkMarkTestBench::WaitMs);
        QCOMPARE(page->currentFilePath(), good);
        QCOMPARE(stream(), before);
        QVERIFY2(PictureFiles::peakMegabytes() - peakBefore < peakMegabytes,
                 qPrintable(QStringLiteral("peak %1 MB").arg(PictureFiles::peakMegabytes())));
        QVERIFY2(read < readMegabytes, qPrintable(QStringLiteral("%1 MB read").arg(read)));
    }

    // A document refused while it is built, before its progress showed: the
    // refusal is alone on the screen, however long the operator reads it,
    // and no progress stays once it is answered.
    void aRefusalBeforeTheProgressShowsIsAloneOnScreen()
    {
        const QString damaged = path("damaged.sld");
        // 3000 valid rectangles, so building runs long enough to meet the damaged item.
        QVERIFY(writeRectangles(damaged, 3000));
        {
            // Item 100 of an unknown type: 16 bytes of head, 231 a rectangle.
            QFile file(damaged);
            QVERIFY(file.open(QIODevice::ReadWrite));
            // Item 100 begins at 16 + 231 * 100 = 23116 bytes; its first byte is checked to be the
            // rectangle type before it is overwritten.
            QVERIFY(file.seek(16 + 231 * 100));
            QCOMPARE(file.peek(1), QByteArray(1, char(ShapeType::Rect)));
            QCOMPARE(file.write("\xee", 1), qint64(1));
        }
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page));
        openAnswer = damaged;
        // Set when a progress dialog is visible while a message box is the active modal widget.
        bool progressBesideTheBox = false;
        QTimer watch;
        // Every 20 ms, whenever a message box holds the screen, any visible progress dialog of the
        // page is noted.
        connect(&watch, &QTimer::timeout, this, [&] {
            if (!qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
                return;
            for (QProgressDialog *progress : page->findChildren<QProgressDialog *>())
                progressBesideTheBox = progressBesideTheBox || progress->isVisible();
        });
        watch.start(20);
        MkModalDriver driver;
        // The box is held open 800 ms before being answered, as an operator reading it would.
        driver.setAnswerDelay(800);
        // A progress over the box would take the input from it.
        driver.onDialog([&](QWidget *dialog) {
            // A progress dialog that comes up modal is noted and hidden, so it cannot keep the box
            // from its answer.
            if (auto *progress = qobject_cast<QProgressDialog *>(dialog)) {
                progressBesideTheBox = true;
                progress->hide();
            }
        });
        child("btnOpenFile")->click();
        QTRY_COMPARE_WITH_TIMEOUT(driver.boxes().size(), 1, MkMarkTestBench::WaitMs);
        QVERIFY2(driver.boxes().first().startsWith("Open File: The file was not opened: " + damaged
                                                   + " is damaged or not a mark file"),
                 qPrintable(driver.boxes().first()));
        // The box must be answered and gone before the final checks.
        QTRY_VERIFY_WITH_TIMEOUT(!qobject_cast<QMessageBox *>(QApplication::activeModalWidget()),
                                 MkMarkTestBench::WaitMs);
        // Gives a progress dialog that would show after the box a chance to appear while the watch
        // still runs.
        QTest::qWait(400);
        watch.stop();
        QVERIFY(!progressBesideTheBox);
        for (QProgressDialog *progress : page->findChildren<QProgressDialog *>())
            QVERIFY(!progress->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!page->findChild<QProgressDialog *>(), MkMarkTestBench::WaitMs);
        // The page was empty before and the damaged document replaced nothing.
        QVERIFY(page->isEmpty());
    }

    // A document of several megabytes is read while the page goes on
    // serving its events, its progress shown; then it opens as any other.
    void aLargeDocumentIsReadBesideThePage()
    {
        // Random grey levels from a fixed seed compress poorly, so the saved document exceeds 4 MB
        // and is the same on every run; 2200 * 2200 is 4,840,000 pixels.
        QImage noise(2200, 2200, QImage::Format_Grayscale8);
        QRandomGenerator random(44);
        for (int y = 0; y < noise.height(); ++y) {
            uchar *line = noise.scanLine(y);
            for (int x = 0; x < noise.width(); ++x)
                line[x] = uchar(random.bounded(256));
        }
        openAnswer = path("noise.png");
        QVERIFY(noise.save(openAnswer, "PNG"));
        child("btnImage")->click();
        QTRY_COMPARE_WITH_TIMEOUT(page->itemList().size(), 1, 60000);
        saveAnswer = path("large.sld");
        child("btnSaveFile")->click();
        // The size is checked so the open below really reads several megabytes.
        QVERIFY(QFileInfo(saveAnswer).size() > 4 * 1024 * 1024);
        const QByteArray saved = stream();
        child("btnNewFile")->click();
        QVERIFY(page->isEmpty());

        openAnswer = saveAnswer;
        MkModalDriver driver;
        child("btnOpenFile")->click();
        // The progress dialog is present right after the click while the page is still empty, so
        // the reading happens after the click returns.
        auto *progress = page->findChild<QProgressDialog *>();
        QVERIFY(progress);
        QVERIFY(page->isEmpty());
        progress->show();
        QVERIFY(MkScreenshot::save(progress, QStringLiteral("editor-document-progress")));
        QTRY_COMPARE_WITH_TIMEOUT(page->itemList().size(), 1, MkMarkTestBench::WaitMs);
        // The path changes only once the document has been handed over.
        QTRY_COMPARE_WITH_TIMEOUT(page->currentFilePath(), saveAnswer, MkMarkTestBench::WaitMs);
        QVERIFY(driver.boxes().isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(!page->findChild<QProgressDialog *>(), MkMarkTestBench::WaitMs);
        // The opened document serializes exactly as it did when saved.
        QCOMPARE(stream(), saved);
        QVERIFY(!page->hasUnsavedChanges());
    }

    // A document of 50,000 items opened over one of as many: the page
    // answers all along (no turn of its event loop works half a second)
    // while the building shows its progress; the open document
    // stays whole until the new one is built, then the new one replaces it.
    void aLargeDocumentIsBuiltWhileThePageAnswers()
    {
        const int items = 50000;
        const QString first = path("first.sld");
        const QString second = path("second.sld");
        // Two files of the same size, so the second open replaces one large document with another.
        QVERIFY(writeRectangles(first, items));
        QVERIFY(writeRectangles(second, items));
        // The first document is loaded directly, so only the second open is timed.
        QVERIFY(page->loadFile(first));
        QCOMPARE(page->itemList().size(), items);
        // The first painting of the open document is no part of the opening.
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page));
        // The first painting of 50,000 items is forced here so it is not counted as a long turn of
        // the open.
        page->repaint();
        QCoreApplication::processEvents();

        // Each slice of the reading and drawing finds the open document
        // whole, whatever the progress dialog does meanwhile.
        auto *builder = page->findChild<MkDocumentBuilder *>();
        QVERIFY(builder);
        int slicesWhileBuilding = 0;
        QStringList notWhole;
        bool shot = false;
        // Kept so it can be disconnected before the builder's later signals reach lambdas
        // capturing locals of this function.
        const QMetaObject::Connection watch = connect(builder, &MkDocumentBuilder::progress, this, [&] {
            // Being read and drawn: not yet handed over, nor done.
            if (!builder->isBusy() || builder->isTaking())
                return;
            ++slicesWhileBuilding;
            if (page->itemList().size() != items || page->currentFilePath() != first)
                notWhole << QStringLiteral("%1 items, %2").arg(page->itemList().size()).arg(page->currentFilePath());
            auto *progress = page->findChild<QProgressDialog *>();
            // The screenshot is taken once, when the dialog's label says the items are being
            // built.
            if (!shot && progress && progress->labelText().startsWith(QLatin1String("Building")))
                shot = MkScreenshot::save(progress, QStringLiteral("editor-document-building"));
        });
        MkEventLoopPulse pulse(20);
        openAnswer = second;
        MkModalDriver driver;
        pulse.start();
        child("btnOpenFile")->click();
        // The path changes only when the new document has replaced the old, so this is the end of
        // the open.
        QTRY_COMPARE_WITH_TIMEOUT(page->currentFilePath(), second, 120000);
        pulse.stop();
        disconnect(watch);
        QVERIFY(driver.boxes().isEmpty());
        // At least one slice must have been checked, or the wholeness check would prove nothing.
        QVERIFY(slicesWhileBuilding > 0);
        QCOMPARE(notWhole, QStringList());
        QVERIFY(shot);
        QCOMPARE(page->itemList().size(), items);
        QCOMPARE(model()->rowCount(), items);
        QVERIFY(!page->hasUnsavedChanges());
        // No turn of the event loop, timed every 20 ms, may take 500 ms or more.
        QVERIFY2(pulse.longestBusyMs() < 500, qPrintable(QStringLiteral("one turn took %1 ms").arg(pulse.longestBusyMs())));
        QTRY_VERIFY_WITH_TIMEOUT(!page->findChild<QProgressDialog *>(), MkMarkTestBench::WaitMs);
    }

    // A document that stores 10,000,000 values of a device source (saved
    // before queues were bounded), in a text or in the variable-text table
    // at its head, opens while the page answers (no turn of its event loop
    // works half a second), its memory within the file's own read and the
    // bound; the queue keeps its oldest values, said once in the log.
    void aStoredQueueOfTenMillionValuesOpensWhileThePageAnswers_data()
    {
        // Whether the stored queue sits in the variable-text table at the head of the document or
        // in a text item.
        QTest::addColumn<bool>("inTheHead");
        QTest::newRow("in a text") << false;
        QTest::newRow("in the head") << true;
    }
    void aStoredQueueOfTenMillionValuesOpensWhileThePageAnswers()
    {
        QFETCH(bool, inTheHead);
        // Ten million values; the queue laid out below is 4 + 6 * 10,000,000 = 60,000,004 bytes.
        const int values = 10000000;
        QUdpSocket probe;
        // Binding to port 0 gets a free port from the system; it is released at once and used only
        // as the source's address.
        QVERIFY(probe.bind(QHostAddress(QHostAddress::LocalHost), 0));
        const QUrl url(QStringLiteral("udp://127.0.0.1:%1").arg(probe.localPort()));
        probe.close();
        QByteArray bytes;
        {
            auto *datagrams = new MkUdpSource(url);
            // One stored value, which the search below finds and replaces with the large queue.
            datagrams->insertData({QStringLiteral("Q")});
            QDataStream out(&bytes, QIODevice::WriteOnly);
            if (inTheHead) {
                MkVariantText table;
                table.addSource(datagrams);
                // The stream version is set by hand here, since no shape manager writes this head.
                MkDataStreamUtil::setStreamVersion(out);
                // A head of three values of 1 is written before the table, and two zeros after it.
                out << qint32(1) << qint32(1) << qint32(1);
                table.save(out);
                out << qint32(0) << qint32(0);
            } else {
                MkShapeManager manager;
                auto *item = dynamic_cast<MkGraphicsTextItem *>(manager.addShape(ShapeType::Text, QRectF(0, 0, 10, 10)));
                QVERIFY(item);
                item->setEnableVariantText(true);
                item->getVariantText()->addSource(datagrams);
                manager.save(out);
            }
        }
        // The one stored value "Q" becomes 10,000,000 values "0", "1", ... "9", "0", ...
        const int at = bytes.indexOf(QByteArray::fromHex("00000001" "00000002" "0051"));
        QVERIFY(at > 0);
        // Uninitialized, since every byte is written below: a big-endian count, then each value as
        // a 4-byte length of 2 and one two-byte character.
        QByteArray queue(4 + 6 * values, Qt::Uninitialized);
        qToBigEndian<qint32>(values, queue.data());
        for (int i = 0; i < values; ++i) {
            char *value = queue.data() + 4 + 6 * i;
            qToBigEndian<quint32>(2, value);
            value[4] = 0;
            // The digit cycles 0 to 9, so the first two values taken are "0" and "1".
            value[5] = char('0' + i % 10);
        }
        const QString file = path("queued.sld");
        {
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly));
            // The bytes before the queue, the new queue, then the rest after the ten replaced
            // bytes.
            QVERIFY(out.write(bytes.left(at)) == at);
            QVERIFY(out.write(queue) == queue.size());
            QVERIFY(out.write(bytes.mid(at + 10)) == bytes.size() - at - 10);
        }
        // The 60 MB buffer is released before the open, so it does not count in the memory rise.
        queue = QByteArray();

        MkMessageLog log;
        const qint64 residentBefore = mkResidentKb();
        qint64 residentPeak = residentBefore;
        // Every 100 ms the pulse also samples the resident size, keeping its peak.
        MkEventLoopPulse pulse(100, [&] { residentPeak = qMax(residentPeak, mkResidentKb()); });
        openAnswer = file;
        MkModalDriver driver;
        pulse.start();
        child("btnOpenFile")->click();
        QTRY_COMPARE_WITH_TIMEOUT(page->currentFilePath(), file, 120000);
        pulse.stop();
        QVERIFY(driver.boxes().isEmpty());
        QVERIFY2(pulse.longestBusyMs() < 500, qPrintable(QStringLiteral("one turn took %1 ms").arg(pulse.longestBusyMs())));
        const qint64 rise = (residentPeak - residentBefore) * 1024;
        // The rise in resident memory, in bytes, must stay under the file's size plus 64 MB.
        QVERIFY2(rise < QFileInfo(file).size() + 64 * 1024 * 1024, qPrintable(QString::number(rise)));
        // The bound kept for a queue, taken from the source's own function for 256.
        const int bound = MkIOSource::queueBoundFor(256);
        // Exactly one log line says the queue was cut, naming the count and the bound.
        QCOMPARE(log.all().filter(QStringLiteral("stored queue of 10000000 values cut to its %1 oldest").arg(bound)).size(), 1);
        // A queue in the head is not attached to an item, so only the text case can read its
        // source.
        if (!inTheHead) {
            QCOMPARE(page->itemList().size(), 1);
            auto *text = dynamic_cast<MkGraphicsTextItem *>(page->itemList().first());
            QVERIFY(text);
            auto *source = dynamic_cast<MkIOSource *>(text->getVariantText()->getSource(0));
            QVERIFY(source);
            QCOMPARE(source->getDataNum(), bound);
            // The oldest values are kept: the first two taken are "0" and "1".
            QCOMPARE(source->update(), QStringLiteral("0"));
            QCOMPARE(source->update(), QStringLiteral("1"));
        }
    }

    // A save that fails keeps the target and the path; Save tells the
    // operator, the silent save after a mark only logs.
    void failedSavesKeepTargetAndPath()
    {
        // Saved first with one rectangle, so the target file has old contents that must survive.
        add(ShapeType::Rect);
        const QString target = path("job.sld");
        saveAnswer = target;
        child("btnSaveFile")->click();
        const QByteArray old = content(target);
        add(ShapeType::Ellipse);
        MkDocumentFile::Io io;
        // Every write through the document file I/O fails, so any save attempt fails.
        io.write = [](QFile &, const QByteArray &) { return qint64(-1); };
        MkDocumentFile::setIo(io);
        QSignalSpy paths(page, &MkWidgetEditor::sigFilePathChanged);
        {
            MkModalDriver driver;
            // Save pressed by the operator shows one box.
            child("btnSaveFile")->click();
            QCOMPARE(driver.boxes().size(), 1);
            QVERIFY(driver.boxes().first().startsWith("Save: The file was not saved"));
        }
        {
            MkModalDriver driver;
            // The silent save after a mark fails without any box.
            page->savefile();
            QTest::qWait(50);
            QCOMPARE(driver.boxes(), QStringList());
        }
        QCOMPARE(content(target), old);
        QCOMPARE(page->currentFilePath(), target);
        QCOMPARE(paths.count(), 0);
        // Only the target file exists: the failed saves left no other file in the folder.
        QCOMPARE(files(), QStringList({"job.sld"}));
    }

    void silentSave()
    {
        add(ShapeType::Rect);
        QSignalSpy paths(page, &MkWidgetEditor::sigFilePathChanged);
        // An untitled document has nowhere to go, so the silent save writes nothing and changes no
        // path.
        page->savefile();
        QCOMPARE(paths.count(), 0);
        QCOMPARE(files(), QStringList());

        saveAnswer = path("job.sld");
        child("btnSaveFile")->click();
        add(ShapeType::Ellipse);
        // Once the document has a path, the silent save writes the current stream there.
        page->savefile();
        QCOMPARE(content(path("job.sld")), stream());
    }

    void movesFollowTheStep_data()
    {
        // The step is the value of spinBoxMove in millimetres; millimetres is the expected move.
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("step");
        QTest::addColumn<QPointF>("millimetres");
        QTest::newRow("up") << "btnUp" << 10 << QPointF(0, -10);
        QTest::newRow("down") << "btnDown" << 10 << QPointF(0, 10);
        QTest::newRow("left") << "btnLeft" << 4 << QPointF(-4, 0);
        QTest::newRow("right") << "btnRight" << 4 << QPointF(4, 0);
        // A step of 0 still records one command, but with no child.
        QTest::newRow("step 0 records an empty move") << "btnRight" << 0 << QPointF(0, 0);
    }

    void movesFollowTheStep()
    {
        QFETCH(QString, button);
        QFETCH(int, step);
        QFETCH(QPointF, millimetres);
        MkAbstractGraphicsItem *rect = add(ShapeType::Rect, 10, 10);
        select({rect});
        const QPointF start = rect->pos();
        child<QSpinBox>("spinBoxMove")->setValue(step);
        child(button.toLatin1().constData())->click();
        // Pixels per millimetre, from the coordinate singleton; the move in scene units is
        // millimetres times this.
        const double perMm = MkCoord::getInstance()->mm2pix(1.0);
        QVERIFY(qAbs(rect->pos().x() - (start.x() + millimetres.x() * perMm)) < 1e-6);
        QVERIFY(qAbs(rect->pos().y() - (start.y() + millimetres.y() * perMm)) < 1e-6);
        QCOMPARE(stack()->count(), 1);
        // Each move is one "item setPos" command with one child per moved item.
        QCOMPARE(stack()->command(0)->text(), QStringLiteral("item setPos"));
        QCOMPARE(stack()->command(0)->childCount(), step ? 1 : 0);
    }

    void originCentresTheSelection()
    {
        MkAbstractGraphicsItem *rect = add(ShapeType::Rect, 40, 25);
        select({rect});
        child("btnOrigin")->click();
        // Centred means the centre of the scene bounding rectangle is at the scene origin.
        QVERIFY(rect->sceneBoundingRect().center().manhattanLength() < 1e-6);
        stack()->undo();
        // Undo brings back the position the item had before, (40, 25).
        QCOMPARE(rect->pos(), QPointF(40, 25));
    }

    void rotationsAreUndone()
    {
        MkAbstractGraphicsItem *rect = add(ShapeType::Rect, 10, 10);
        select({rect});
        const QTransform start = rect->getTransformParam();
        child("btnRotateLeft")->click();
        QVERIFY(rect->getTransformParam() != start);
        child("btnUndo")->click();
        // qFuzzyCompare fails near zero, so 1 is added to both sides of the m12 values.
        QVERIFY(qFuzzyCompare(rect->getTransformParam().m12() + 1, start.m12() + 1));
        // At an angle of 0 a rotation still records one command but leaves the transform as it
        // was.
        child<QDoubleSpinBox>("spinBoxAngle")->setValue(0);
        child("btnRotateRight")->click();
        QCOMPARE(stack()->count(), 1);
        QCOMPARE(rect->getTransformParam(), start);
    }

    void mirrorMenu()
    {
        MkAbstractGraphicsItem *rect = add(ShapeType::Rect, 10, 10);
        select({rect});
        // An empty text dismisses the menu, so the first press records the entries and makes no
        // command.
        answerMenu(QString());
        child("btnMirror")->click();
        QCOMPARE(menuTexts, QStringList({"Vertical", "Horizontal"}));
        QCOMPARE(stack()->count(), 0);
        const QTransform start = rect->getTransformParam();
        answerMenu(QStringLiteral("Vertical"));
        child("btnMirror")->click();
        QCOMPARE(stack()->count(), 1);
        // A vertical mirror negates the vertical scale, m22; undo restores it.
        QCOMPARE(rect->getTransformParam().m22(), -start.m22());
        child("btnUndo")->click();
        QCOMPARE(rect->getTransformParam().m22(), start.m22());
    }

    void roundingIsOneMacro()
    {
        auto *text = dynamic_cast<MkGraphicsTextItem *>(add(ShapeType::Text));
        // A text, a rectangle and an ellipse are selected, but only the text gets a child command.
        select({text, add(ShapeType::Rect, 30, 0), add(ShapeType::Ellipse, 60, 0)});
        child("btnRounding")->click();
        QCOMPARE(stack()->count(), 1);
        QCOMPARE(stack()->command(0)->text(), QStringLiteral("Rounding"));
        QCOMPARE(stack()->command(0)->childCount(), 1);
        QVERIFY(text->getRoundingParam().isEnableRounding);
        child("btnUndo")->click();
        QVERIFY(!text->getRoundingParam().isEnableRounding);

        // Rounding with nothing selected pushes a new empty macro, which drops the undone one: the
        // stack still holds one command, now with no child.
        select({});
        child("btnRounding")->click();
        QCOMPARE(stack()->count(), 1);
        QCOMPARE(stack()->command(0)->childCount(), 0);
    }

    void fillSwitchesBetweenNoneAndLines()
    {
        MkAbstractGraphicsItem *rect = add(ShapeType::Rect);
        select({rect});
        // Enabled by hand, since whether Fill may be used depends on the rights of the login.
        child("btnFill")->setEnabled(true);
        child("btnFill")->click();
        QCOMPARE(rect->getFillParam().fillType, int(FillType::Line));
        // The first press switches to line fill with a spacing of 2.0; the second back to the
        // default fill.
        QCOMPARE(rect->getFillParam().spac, 2.0);
        child("btnFill")->click();
        QVERIFY(rect->getFillParam() == MkFillParam());
        QCOMPARE(stack()->count(), 2);
        child("btnUndo")->click();
        QCOMPARE(rect->getFillParam().fillType, int(FillType::Line));
    }

    void deleteAndCopyOfTwoItems()
    {
        MkAbstractGraphicsItem *a = add(ShapeType::Rect);
        MkAbstractGraphicsItem *b = add(ShapeType::Ellipse, 40, 0);
        MkAbstractGraphicsItem *c = add(ShapeType::Line, 80, 0);
        // Copying the rectangle and the line adds two rows after the three items, at rows 3 and 4.
        select({a, c});
        child("btnCopy")->click();
        QCOMPARE(model()->rowCount(), 5);
        QStringList copied = {model()->index(3, 2).data().toString(), model()->index(4, 2).data().toString()};
        // Sorted, since the order of the two copies in the model is not checked.
        copied.sort();
        QCOMPARE(copied, QStringList({"Line", "Rect"}));
        QCOMPARE(stack()->count(), 2);

        select({a, b});
        // Deleting two items is one step.
        child("btnDelete")->click();
        QCOMPARE(stack()->count(), 3);
        QCOMPARE(model()->rowCount(), 3);
        child("btnUndo")->click();
        QCOMPARE(MkObjectListRow::find(model(), a), 0);
        QCOMPARE(MkObjectListRow::find(model(), b), 1);
        // Undo puts the item back into the document's scene, not only into the model.
        QCOMPARE(a->scene(), doc()->scene());

        select({});
        // Delete with nothing selected adds no step.
        child("btnDelete")->click();
        QCOMPARE(stack()->count(), 3);
    }

    // Deleted, put back, deleted again by a new step that drops the first:
    // the item is the new step's, and its undo brings it back, in its place
    // in the stack and its row.
    void aDeletionAfterAnUndoneOneKeepsItsItems()
    {
        MkAbstractGraphicsItem *a = add(ShapeType::Rect);
        MkAbstractGraphicsItem *b = add(ShapeType::Ellipse, 40, 0);
        MkAbstractGraphicsItem *c = add(ShapeType::Line, 80, 0);
        const QList<MkAbstractGraphicsItem *> order = page->itemList();
        // A guarded pointer becomes null if the item is destroyed, as could happen when the undone
        // deletion is dropped from the stack.
        QPointer<MkAbstractGraphicsItem> kept(b);
        select({b});
        child("btnDelete")->click();
        child("btnUndo")->click();
        select({b});
        // Deleting again pushes a new command, which replaces the undone one.
        child("btnDelete")->click();
        QVERIFY(kept);
        QCOMPARE(page->itemList(), (QList<MkAbstractGraphicsItem *>{c, a}));
        child("btnUndo")->click();
        QVERIFY(kept);
        QCOMPARE(page->itemList(), order);
        QCOMPARE(MkObjectListRow::find(model(), b), 1);
        // The restored item comes back unselected.
        QVERIFY(!b->isSelected());
    }

    void arrayDialog()
    {
        MkAbstractGraphicsItem *rect = add(ShapeType::Rect);
        select({rect});
        MkModalDriver driver;
        // Cancel leaves no command.
        driver.onDialog([](QWidget *dialog) { dialog->findChild<QPushButton *>("btnCancel")->click(); });
        child("btnMatrix")->click();
        QCOMPARE(stack()->count(), 0);
        driver.onDialog([](QWidget *dialog) {
            // Confirming with the dialog's defaults makes four items in all.
            MkScreenshot::save(dialog, QStringLiteral("editor-array-dialog-open"));
            dialog->findChild<QPushButton *>("btnOk")->click();
        });
        child("btnMatrix")->click();
        QCOMPARE(page->itemList().size(), 4);
        QCOMPARE(stack()->count(), 1);
        const QRectF b = rect->boundingRect();
        const MkAbstractGraphicsItem *last = model()->index(3, 1).data(MkItemModel::ItemRole).value<MkAbstractGraphicsItem *>();
        // The last copy sits one item width plus 10 and one item height plus 10 away from the
        // original.
        QCOMPARE(last->pos(), rect->pos() + QPointF(b.width() + 10, b.height() + 10));
        child("btnUndo")->click();
        QCOMPARE(page->itemList().size(), 1);

        // Nothing selected: no copy, yet a command.
        select({});
        // Nothing selected: no copy is made but a command is pushed, replacing the undone one, so
        // the stack holds one command and its index is 1.
        child("btnMatrix")->click();
        QCOMPARE(stack()->count(), 1);
        QCOMPARE(stack()->index(), 1);
    }

    void selectionShowsThePen()
    {
        MkAbstractGraphicsItem *rect = add(ShapeType::Rect);
        MkAbstractGraphicsItem *far = add(ShapeType::Ellipse, 40, 0);
        rect->setPenId(5);
        // 17 is beyond the 16 pens the list offers.
        far->setPenId(17);
        QSignalSpy selections(page, &MkWidgetEditor::sigSelectItem);
        select({rect});
        QCOMPARE(child<QComboBox>("cbbPens2")->currentText(), QStringLiteral("5"));
        QCOMPARE(selections.last().first().toBool(), true);
        select({far});
        // Pen 17 is shown as 16, the last entry.
        QCOMPARE(child<QComboBox>("cbbPens2")->currentText(), QStringLiteral("16"));
        QCOMPARE(far->getPenId(), 17); // shown clamped, never written
        // Double-clicking the item shows its pen page without writing a pen back.
        emit doc()->view()->sigOnItemDouble(far);
        QCOMPARE(far->getPenId(), 17);
        select({rect, far});
        // With two items selected the signal carries false.
        QCOMPARE(selections.last().first().toBool(), false);
        QCOMPARE(page->selectedCount(), 2);

        // A later change of the list sets the pen of every selected item.
        child<QComboBox>("cbbPens2")->setCurrentIndex(2);
        QCOMPARE(rect->getPenId(), 3);
        QCOMPARE(far->getPenId(), 3);
        QCOMPARE(child<QComboBox>("cbbPens")->currentText(), QStringLiteral("3"));
    }

    void pensPage()
    {
        MkAbstractGraphicsItem *rect = add(ShapeType::Rect);
        rect->setPenId(4);
        // Without a selection the pens page is not shown and page 0 stays.
        page->displayPropertyItem(true);
        QCOMPARE(rightPage(), 0);
        select({rect});
        page->displayPropertyItem(true);
        QCOMPARE(rightPage(), 2);
        QCOMPARE(child<QComboBox>("cbbPens2")->currentText(), QStringLiteral("4"));
        page->show();
        QVERIFY(MkScreenshot::save(page, QStringLiteral("editor-page-pens")));
        select({});
        QCOMPARE(rightPage(), 0);
        // A double click on an item also shows the pens page.
        emit doc()->view()->sigOnItemDouble(rect);
        QCOMPARE(rightPage(), 2);
        page->displayPropertyItem(false);
        QCOMPARE(rightPage(), 0);
    }

    void editItemShowsThePanelForOneItem()
    {
        MkAbstractGraphicsItem *rect = add(ShapeType::Rect);
        MkAbstractGraphicsItem *tdot = add(ShapeType::TDOT, 40, 0);
        // No item, two items or a TDOT item leave the panel hidden; only a single editable item
        // opens it.
        page->editItem();
        QVERIFY(page->propertyEditor()->isHidden());
        select({rect, tdot});
        page->editItem();
        QVERIFY(page->propertyEditor()->isHidden());
        select({tdot});
        page->editItem();
        QVERIFY(page->propertyEditor()->isHidden());
        select({rect});
        page->editItem();
        QVERIFY(page->propertyEditor()->isVisible());
        QCOMPARE(page->propertyEditor()->item(), rect);
        // Over the main window until its "Close".
        QCOMPARE(QApplication::activeModalWidget(), page->propertyEditor());
        page->propertyEditor()->findChild<QPushButton *>("btnClose")->click();
        QVERIFY(page->propertyEditor()->isHidden());
    }

    // "Add Text" of a 2D code makes a text with the code's texts, without a
    // command and without announcing it.
    void addTextClonesTheCodeText()
    {
        auto *code = dynamic_cast<MkGraphics2DCodeItem *>(add(ShapeType::QRCode));
        code->setFixedText(QStringLiteral("ABC-123"));
        select({code});
        page->editItem();
        QSignalSpy announced(doc()->itemMag(), &MkShapeManager::sigAddedShape);
        // The clone signal is emitted directly, as the 2D code editor would on its button.
        emit page->propertyEditor()->findChild<MkWidgetItem2DCodeEditor *>("twodcodeEditor")->sigCloneText();
        QCOMPARE(page->itemList().size(), 2);
        // One command and no sigAddedShape signal; add() made none, so the count is the clone's
        // alone.
        QCOMPARE(stack()->count(), 1);
        QCOMPARE(announced.count(), 0);
        MkGraphicsTextItem *text = nullptr;
        for (MkAbstractGraphicsItem *item : page->itemList()) {
            if (auto *found = dynamic_cast<MkGraphicsTextItem *>(item))
                text = found;
        }
        QVERIFY(text);
        QCOMPARE(text->getFixedText(), QStringLiteral("ABC-123"));
        QCOMPARE(text->text(), code->text());
        // The object list shows the copied text too.
        QCOMPARE(listed(text), QStringLiteral("ABC-123"));
        // One step: undo takes the new text away, not the code.
        stack()->undo();
        QCOMPARE(page->itemList(), QList<MkAbstractGraphicsItem *>{code});
        stack()->redo();
        QCOMPARE(page->itemList().size(), 2);
        QCOMPARE(listed(text), QStringLiteral("ABC-123"));
        page->propertyEditor()->hide();
    }

    // Items come back from the mark page showing their variable texts' next
    // value, in the object list too; no source advances.
    void restoreItemsPreviewsVariableTexts()
    {
        auto *text = dynamic_cast<MkGraphicsTextItem *>(add(ShapeType::Text));
        add(ShapeType::Rect, 30, 0);
        text->setEnableVariantText(true);
        auto *serial = new MkSerialNumberSource;
        // A serial number from 41, so the preview must show "41".
        serial->setBegin(41);
        serial->setEnd(999);
        text->getVariantText()->addSource(serial);
        QGraphicsScene markPage;
        const QList<MkAbstractGraphicsItem *> items = page->itemList();
        // Adding the items to another scene takes them out of the page's scene, leaving the page
        // empty.
        for (MkAbstractGraphicsItem *item : items)
            markPage.addItem(item);
        QVERIFY(page->isEmpty());
        page->restoreItems(items);
        QCOMPARE(page->itemList().size(), 2);
        QCOMPARE(text->text(), QStringLiteral("41"));
        QCOMPARE(listed(text), QStringLiteral("41"));
        // Restoring twice still shows 41, so previewing does not take a value from the source.
        page->restoreItems(items);
        QCOMPARE(text->text(), QStringLiteral("41"));
        QVERIFY(markPage.items().isEmpty());
    }

    // The editor's half of the after-mark sequence, with a plain document in
    // place of the mark page: the items come back, the silent save writes
    // the file, and the file reopens with the serial number the mark left.
    void afterAMarkTheFileHoldsTheNextSerialNumber()
    {
        MkMarkTestBench bench;
        QVERIFY(bench.start());
        MkSettingsManager::getInstance()->load();
        // The test bench's pen setting, applied before the items are created.
        MkMarkTestBench::setPens(2000);
        auto *text = dynamic_cast<MkGraphicsTextItem *>(add(ShapeType::Text));
        giveSerialNumbers(text, 7, 999);
        add(ShapeType::Rect, 30, 0);
        saveAnswer = path("job.sld");
        child("btnSaveFile")->click();

        MkShapeManager markPage;
        // Moves every item of the page into the mark page's scene, as the mark page takes them.
        auto handOver = [&] {
            for (MkAbstractGraphicsItem *item : page->itemList())
                markPage.scene()->addItem(item);
        };
        auto markedItems = [&] {
            QList<MkAbstractGraphicsItem *> items;
            // Only the page's own item type is collected; other graphics items in the scene are
            // skipped.
            for (QGraphicsItem *item : markPage.scene()->items(Qt::DescendingOrder)) {
                if (auto *graphicsItem = dynamic_cast<MkAbstractGraphicsItem *>(item))
                    items.append(graphicsItem);
            }
            return items;
        };
        handOver();
        int finished = 0;
        // Run at the emit itself, the handler restores the items, saves silently and hands them
        // over again, the editor's half of the sequence.
        connect(bench.device, &MkAbstractMarkDevice::sigUpdateFinish, this, [&] {
            ++finished;
            page->restoreItems(markedItems());
            page->savefile();
            handOver();
        }, Qt::DirectConnection);
        bench.device->setShapeManager(&markPage);
        bench.device->triggerMark();
        QTRY_COMPARE_WITH_TIMEOUT(finished, 1, MkMarkTestBench::WaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(bench.device->isIdle(), MkMarkTestBench::WaitMs);
        // After the device is idle the items come back a last time.
        page->restoreItems(markedItems());

        QFile file(path("job.sld"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QDataStream in(&file);
        MkShapeManager reopened;
        QVERIFY(reopened.load(in));
        MkGraphicsTextItem *saved = nullptr;
        for (QGraphicsItem *item : reopened.scene()->items()) {
            if (auto *found = dynamic_cast<MkGraphicsTextItem *>(item))
                saved = found;
        }
        QVERIFY(saved);
        // The reopened file holds the serial number following the one marked.
        QCOMPARE(saved->text(), QStringLiteral("SN8"));
        QCOMPARE(saved->getVariantText()->getNext(), QStringLiteral("SN8"));
    }

    // Opening a document attaches each device once and reads each workbook
    // once: the check before the open reads records only.
    void openingAttachesEachDeviceOnce()
    {
        QTcpServer peer;
        QVERIFY(peer.listen(QHostAddress::LocalHost, 0));
        int connections = 0;
        // Counts each accepted connection; sockets are deleted when they disconnect.
        connect(&peer, &QTcpServer::newConnection, this, [&] {
            while (QTcpSocket *socket = peer.nextPendingConnection()) {
                ++connections;
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        const QString workbook = path(QStringLiteral("lots.xlsx"));
        // A copy of the test workbook, so the saved document refers to a file in the test folder.
        QVERIFY(QFile::copy(QStringLiteral(MK_SOURCE_DIR "/tests/markdata/data/sources.xlsx"), workbook));

        auto *text = dynamic_cast<MkGraphicsTextItem *>(add(ShapeType::Text));
        text->setEnableVariantText(true);
        auto *tcp = new MkTcpSource;
        tcp->setUrl(QUrl(QStringLiteral("tcp://127.0.0.1:%1").arg(peer.serverPort())));
        // Initialising the TCP source connects once, the first connection counted.
        QVERIFY(tcp->init());
        text->getVariantText()->addSource(tcp);
        auto *lots = new MkExcelSource;
        QVERIFY(lots->setFileName(workbook));
        text->getVariantText()->addSource(lots);
        saveAnswer = path(QStringLiteral("devices.sld"));
        child("btnSaveFile")->click();
        QVERIFY(QFile::exists(saveAnswer));
        // The save reaches the device once more only if it attached again; one connection is
        // expected here.
        QTRY_COMPARE_WITH_TIMEOUT(connections, 1, MkMarkTestBench::WaitMs);
        // A new document: nothing holds the devices any more.
        child("btnNewFile")->click();
        QVERIFY(page->isEmpty());

        MkMessageLog log;
        QVERIFY(page->loadFile(saveAnswer));
        // The workbook is read beside the screen.
        const auto reads = [&log] {
            int count = 0;
            for (const QString &line : log.all())
                count += line.startsWith(QLatin1String("Z540.LogMkWorkbookRead: workbook read:"));
            return count;
        };
        QTRY_COMPARE_WITH_TIMEOUT(reads(), 1, MkMarkTestBench::WaitMs);
        // Waits for a second attach or read that would come late.
        QTest::qWait(200);
        // Two in all: one from init() and one from the open.
        QCOMPARE(connections, 2);
        QCOMPARE(reads(), 1);
    }

    // The canvas shows what a device text's next mark takes as values come
    // and go, without taking one and without an undo step.
    void theCanvasFollowsADevicesQueue()
    {
        auto *text = dynamic_cast<MkGraphicsTextItem *>(add(ShapeType::Text));
        text->setEnableVariantText(true);
        auto *listener = new MkTcpSource;
        // Port 0, so the listening server picks a free port, read back below as listeningPort.
        listener->setUrl(QUrl(QStringLiteral("//127.0.0.1:0")));
        listener->setTcpType(MkTcpSource::Server);
        QVERIFY(listener->init());
        text->getVariantText()->addSource(listener);
        text->getVariantText()->getNext();
        text->fromVariantTextSetText();
        // Before any value arrives the text shows "TcpServer".
        QCOMPARE(text->text(), QStringLiteral("TcpServer"));
        // The stack count is kept, to show that values arriving add no step.
        const int steps = doc()->undoStack()->count();

        auto *inner = dynamic_cast<MkTcpServerSource *>(listener->innerSource());
        QVERIFY(inner);
        QTcpSocket host;
        host.connectToHost(QHostAddress::LocalHost, quint16(inner->listeningPort()));
        QVERIFY(host.waitForConnected(3000));
        // Each value is framed by the bytes 0x02 and 0x03 and ends a line; two values queue up and
        // the text shows the first.
        host.write("\x02" "LOT7\x03\n\x02" "LOT8\x03\n");
        QTRY_COMPARE_WITH_TIMEOUT(text->text(), QStringLiteral("LOT7"), MkMarkTestBench::WaitMs);
        QCOMPARE(listener->getDataNum(), 2);
        // After this message the text shows "TcpServer" again.
        host.write("\x02" "clean\x03\n");
        QTRY_COMPARE_WITH_TIMEOUT(text->text(), QStringLiteral("TcpServer"), MkMarkTestBench::WaitMs);
        QCOMPARE(doc()->undoStack()->count(), steps);
    }

    void workSize()
    {
        MkGalvoParam galvo = *MkSettingsManager::getInstance()->getGalvoParam();
        // A work size of 75: the area is 75 wide, starting at -37, the half size truncated to an
        // integer, and the distance becomes 75,000.
        galvo.setWorkSize(75);
        MkSettingsManager::getInstance()->setGalvoParam(galvo);
        page->workSizeChange();
        QCOMPARE(doc()->view()->getWorkArea(), QRect(-37, -37, 75, 75));
        QCOMPARE(MkCoord::getInstance()->getDistance(), 75000.0);
    }

    // Installing and removing the Chinese retranslates the page, the
    // picker, the panel and the array dialog.
    void textsFollowTheLanguage()
    {
        Q_INIT_RESOURCE(z540_zh);
        QTranslator chinese;
        QVERIFY(chinese.load(QStringLiteral(":/Translation/z540_zh.qm")));
        QApplication::installTranslator(&chinese);
        // The application posts the change to every window.
        QCoreApplication::processEvents();
        // Created after the translator is installed, so it is built with translated texts.
        MkWidgetMatrix dialog;
        QCOMPARE(child("btnNewFile")->text(), QStringLiteral("新建"));
        QCOMPARE(child("btnMatrix")->text(), QStringLiteral("阵列(&A)"));
        QCOMPARE(page->shapePicker()->findChild<QPushButton *>("btnLine")->text(), QStringLiteral("直线"));
        QCOMPARE(page->propertyEditor()->findChild<QPushButton *>("btnClose")->text(), QStringLiteral("关闭"));
        QCOMPARE(dialog.findChild<QPushButton *>("btnOk")->text(), QStringLiteral("确定"));
        page->show();
        QVERIFY(MkScreenshot::save(page, QStringLiteral("editor-page-tools-zh")));
        QApplication::removeTranslator(&chinese);
        // After removal the page and the picker show English texts again.
        QCoreApplication::processEvents();
        QCOMPARE(child("btnNewFile")->text(), QStringLiteral("New File"));
        QCOMPARE(page->shapePicker()->findChild<QPushButton *>("btnLine")->text(), QStringLiteral("Line"));
    }

    void viewButtonResetsTheScale()
    {
        // Setting a scale first, so that the view button's reset to 1.0 is seen.
        doc()->view()->setScale(3);
        child("btnView")->click();
        QCOMPARE(doc()->view()->getDisplayScale(), 1.0);
    }

    // Each load of the settings connects the pens again: one change still
    // saves once, as the controller sees.
    void aPenChangeSavesOnce()
    {
        MkMarkTestBench bench;
        QVERIFY(bench.start());
        MkSettingsManager::getInstance()->load();
        // Connected twice, as two loads of the settings would do; a change must still send once.
        page->connectPenSignals();
        page->connectPenSignals();
        // Waits in steps of 150 ms until no new payload arrives, then returns the count.
        auto settle = [&] {
            int seen = -1;
            while (seen != bench.controller.payloads().size()) {
                seen = bench.controller.payloads().size();
                QTest::qWait(150);
            }
            return seen;
        };
        int before = settle();
        MkSettingsManager::getInstance()->save();
        // The payloads one save of the settings sends.
        const int oneSave = settle() - before;
        QVERIFY(oneSave > 0);
        before = settle();
        MkPenParam &pen = MkSettingsManager::getInstance()->getPens()->at(3);
        // Setting a pen value, even to the value it had, must send as many payloads as one save,
        // not twice as many.
        pen.setLaserPower(pen.getLaserPower());
        QCOMPARE(settle() - before, oneSave);
    }

    // The pen panel shows the item's pen (clamped into 1..16), and an edit in
    // it goes to the controller with the pens.
    void aPenEditReachesTheController()
    {
        MkMarkTestBench bench;
        QVERIFY(bench.start());
        MkSettingsManager::getInstance()->load();
        MkPenMap *pens = MkSettingsManager::getInstance()->getPens();
        // Different run speeds for pens 5 and 16, so the panel shows which pen it follows.
        pens->at(5).setRunSpeed(1500);
        pens->at(16).setRunSpeed(2500);
        page->connectPenSignals();
        page->show();
        // The page must be the active window for the spin box to take focus and the Return key.
        QVERIFY(QTest::qWaitForWindowActive(page));
        auto *runSpeed = child<QSpinBox>("dspRunSpeed");
        MkAbstractGraphicsItem *rect = add(ShapeType::Rect);
        MkAbstractGraphicsItem *far = add(ShapeType::Ellipse, 40, 0);
        rect->setPenId(5);
        far->setPenId(17);
        emit doc()->view()->sigOnItemDouble(far);
        // The item's pen 17 is shown as pen 16, with its run speed.
        QCOMPARE(runSpeed->value(), 2500);
        select({rect});
        page->displayPropertyItem(true);
        QCOMPARE(runSpeed->value(), 1500);

        // Records cleared so only the edit's traffic is checked.
        bench.controller.clearRecords();
        runSpeed->setFocus();
        runSpeed->setValue(1800);
        // Return confirms the value; the pen takes it at once.
        QTest::keyClick(runSpeed, Qt::Key_Return);
        QCOMPARE(pens->at(5).getRunSpeed(), 1800);
        // The controller must receive this command and the pen package before the wait runs out.
        QTRY_VERIFY_WITH_TIMEOUT(bench.commands().contains(QStringLiteral("09")), MkMarkTestBench::WaitMs);
        QVERIFY(bench.controller.payloads().contains(MkSendPenParam().getPackage()));
        // Pen 16 is untouched by the edit.
        QCOMPARE(pens->at(16).getRunSpeed(), 2500);
    }
};

// Creates the application, runs every private slot as a test and returns the result.
QTEST_MAIN(tst_MkWidgetEditor)
#include "tst_MkWidgetEditor.moc"
