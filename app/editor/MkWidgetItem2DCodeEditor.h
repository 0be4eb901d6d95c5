#ifndef MKWIDGETITEM2DCODEEDITOR_H
#define MKWIDGETITEM2DCODEEDITOR_H

#include "MkAbstractItemPropertyEditor.h"

#include <QPointer>
#include <QStringList>

class Mk2DCodeParam;
class MkGraphics2DCodeItem;
class MkUntouchedFields;

namespace Ui {
class MkWidgetItem2DCodeEditor;
}

// The 2D-code page of the property panel: the code's content through the
// text block and its settings through five lists, a check box and four
// boxes; every change is applied at once and is one undo step. Its "Add
// Text" emits sigCloneText; the panel passes it on with the current code.
class MkWidgetItem2DCodeEditor : public MkAbstractItemPropertyEditor
{
    Q_OBJECT

public:
    explicit MkWidgetItem2DCodeEditor(QWidget *parent = nullptr);
    ~MkWidgetItem2DCodeEditor() override;

    bool setItem(MkAbstractGraphicsItem *item) override;
    void setScene(QGraphicsScene *scene) override;
    void setUndoStack(QUndoStack *stack) override;

signals:
    void sigCloneText();

protected:
    void changeEvent(QEvent *event) override;

private slots:
    void on_cbbType_currentIndexChanged(int index);
    void on_cbbVersion_currentIndexChanged(int index);
    void on_cbbMask_currentIndexChanged(int index);
    void on_cbbEcc_currentIndexChanged(int index);
    void on_cbbMode_currentIndexChanged(int index);
    void on_cbReversal_clicked(bool checked);
    void on_sbDelete_editingFinished();
    void on_dsbRatio_editingFinished();
    void on_sbXMultiple_editingFinished();
    void on_sbYMultiple_editingFinished();
    void on_btnAddText_clicked();

private:
    // Fills the five lists in the current language.
    void fillLists();
    void load(const Mk2DCodeParam &param);
    // The mask and ECC lists offered for a type.
    void showType(int type);
    // Ratio and multiples mean nothing for an outline.
    void showMode(int mode);
    void change(int Mk2DCodeParam::*field, int value);
    void applyParam(const Mk2DCodeParam &param);

    Ui::MkWidgetItem2DCodeEditor *ui;
    MkUntouchedFields *untouched;
    QPointer<MkGraphics2DCodeItem> codeItem;
    QStringList qrMaskNames;
    QStringList hanXinMaskNames;
};

#endif // MKWIDGETITEM2DCODEEDITOR_H
