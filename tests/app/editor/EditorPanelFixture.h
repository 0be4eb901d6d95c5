#ifndef EDITORPANELFIXTURE_H
#define EDITORPANELFIXTURE_H

// An editor page on a real document in a temporary program folder, with
// helpers that select items and drive the property panel's fields as the
// operator does: type, then press Return.

#include "MkAbstractGraphicsItem.h"
#include "MkFindChild.h"
#include "MkGraphicsDocument.h"
#include "MkGraphicsScene.h"
#include "MkParamRangeManager.h"
#include "MkProgramFolder.h"
#include "MkSettingsManager.h"
#include "MkShapeManager.h"
#include "MkSlotNameGuard.h"
#include "MkVariantTextManager.h"
#include "MkWidgetEditor.h"
#include "MkWidgetItemPropertyEditor.h"

#include <QAbstractSpinBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

#include <memory>

class EditorPanelFixture
{
public:
    EditorPanelFixture()
    {
        MkProgramFolder::setPath(folder.path());
        MkParamRangeManager::release();
        MkParamRangeManager::getInstance()->load();
        MkSettingsManager::release();
        MkSettingsManager::getInstance()->load();
        MkSlotNameGuard slotNames;
        page.reset(new MkWidgetEditor);
    }
    ~EditorPanelFixture()
    {
        page.reset();
        MkVariantTextManager::getInstance()->deleteAll();
        MkProgramFolder::setPath(QString());
    }

    MkGraphicsDocument *doc() const { return page->document(); }
    QUndoStack *stack() const { return doc()->undoStack(); }
    MkWidgetItemPropertyEditor *panel() const { return page->propertyEditor(); }

    template <typename T>
    T *field(const char *name) const { return mkFindChild<T>(panel(), name); }

    // A field of one editor of the panel (editors share field names).
    template <typename T>
    T *field(const char *editor, const char *name) const { return mkFindChild<T>(field<QWidget>(editor), name); }

    // A new item of the type, as the page's buttons make it (one command).
    MkAbstractGraphicsItem *add(ShapeType type, const QRectF &rect = QRectF(0, 0, 40, 20))
    {
        return doc()->itemMag()->addShape(type, rect);
    }

    // Makes the item the only selection: the page hands it to the panel.
    void select(MkAbstractGraphicsItem *item)
    {
        doc()->scene()->clearSelection();
        if (item)
            item->setSelected(true);
    }

    // Replaces the field's text by typing and presses Return.
    static void type(QWidget *field, const QString &text)
    {
        QLineEdit *edit = qobject_cast<QLineEdit *>(field);
        if (!edit)
            edit = field->findChild<QLineEdit *>();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
        leave(field);
    }

    // Ends the field's editing as Return does, without typing.
    static void leave(QWidget *field)
    {
        QTest::keyClick(field, Qt::Key_Return);
    }

    QTemporaryDir folder;
    std::unique_ptr<MkWidgetEditor> page;
};

#endif // EDITORPANELFIXTURE_H
