#ifndef MKWIDGETITEMTEXTEDITOR2_H
#define MKWIDGETITEMTEXTEDITOR2_H

#include "MkAbstractItemPropertyEditor.h"

#include <QPointer>

struct MkFontParam;
struct MkRoundingParam;
class MkGraphicsTextItem;
class MkUntouchedFields;

namespace Ui {
class MkWidgetItemTextEditor2;
}

// The text page of the property panel: the fixed-or-variable text block,
// the arc placement, the TrueType and SHX fonts, spacing and the lock of
// the aspect ratio. Every font change is one font command, every arc
// change one arc command, the lock one command; an entry that changes
// nothing records nothing.
class MkWidgetItemTextEditor2 : public MkAbstractItemPropertyEditor
{
    Q_OBJECT

public:
    explicit MkWidgetItemTextEditor2(QWidget *parent = nullptr);
    ~MkWidgetItemTextEditor2() override;

    bool setItem(MkAbstractGraphicsItem *item) override;
    void setScene(QGraphicsScene *scene) override;
    void setUndoStack(QUndoStack *stack) override;

protected:
    void changeEvent(QEvent *event) override;

private slots:
    void on_roundingIsEnableRounding_clicked(bool checked);
    void on_roundingStartAngle_valueChanged(double value);
    void on_roundingSpanAngle_valueChanged(double value);
    void on_roundingDiameter_valueChanged(double value);
    void on_roundingItemRotate_valueChanged(double value);
    void on_doubleLine_toggled(bool checked);
    void on_singleLine_toggled(bool checked);
    void on_fontName_activated(const QString &text);
    void on_size_editingFinished();
    void on_rowSpace_editingFinished();
    void on_wordSpace_editingFinished();
    void on_zhName_activated(const QString &text);
    void on_enName_activated(const QString &text);
    void on_hight_editingFinished();
    void on_checkBox_clicked();

private:
    void showFontParam(const MkFontParam &param);
    // The machine's families, the text's own selected.
    void showFontNames(const QString &family);
    // The type the two buttons show; records it when it is new to the item.
    void typeToggled(bool checked);
    void changeRounding(double MkRoundingParam::*field, double value);
    void applyRoundingParam(const MkRoundingParam &param);
    void applyFontParam(const MkFontParam &param);

    Ui::MkWidgetItemTextEditor2 *ui;
    MkUntouchedFields *untouched;
    QPointer<MkGraphicsTextItem> textItem;
};

#endif // MKWIDGETITEMTEXTEDITOR2_H
