/*
 * Fills the text page from a text item and turns each entry into one undo command: for the item's
 * arc (rounding) parameters, its font parameters or its aspect-ratio lock. setItem() loads every
 * field with acceptance off, so the value-changed slots that fire during the fill are stopped in
 * applyRoundingParam() and applyFontParam(). Numeric fields whose shown value differs from the
 * stored one are registered with MkUntouchedFields, and their editing-finished slots return early
 * while keeps() holds for them. The scene and the undo stack are also passed down to the embedded
 * fixed-or-variable text block.
 */
#include "MkWidgetItemTextEditor2.h"
#include "ui_MkWidgetItemTextEditor2.h"

#include "MkFontFamilies.h"
#include "MkFontParam.h"
#include "MkGraphicsTextItem.h"
#include "MkLockAspectCommand.h"
#include "MkRoundCommand.h"
#include "MkRoundingParam.h"
#include "MkShapeBase.h"
#include "MkShxFontManager.h"
#include "MkTextEncoding.h"
#include "MkTextFontCommand.h"
#include "MkUntouchedFields.h"

#include <QEvent>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>

namespace {
// Converts each name through the local 8-bit encoding and keeps the manager's order; an empty
// vector gives an empty list.
QStringList fontNames(const std::vector<std::string> &names)
{
    QStringList list;
    for (const std::string &name : names)
        list.append(MkTextEncoding::fromLocal8Bit(QByteArray::fromStdString(name)));
    return list;
}

// Selects the entry by its text; the first one when it is not listed.
void selectText(QComboBox *list, const QString &text)
{
    const int index = list->findText(text);
    list->setCurrentIndex(index < 0 ? 0 : index);
}
} // namespace

MkWidgetItemTextEditor2::MkWidgetItemTextEditor2(QWidget *parent)
    : MkAbstractItemPropertyEditor(parent)
    , ui(new Ui::MkWidgetItemTextEditor2)
    , untouched(new MkUntouchedFields(this))
{
    ui->setupUi(this);
    // Font lists come from the machine: their longest name must not widen
    // the column.
    for (QComboBox *box : { ui->fontName, ui->enName, ui->zhName }) {
        // Each box reserves a width of eight characters, however long its entries are.
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        box->setMinimumContentsLength(8);
    }
    // A font imported meanwhile is offered at once.
    connect(qGuiApp, &QGuiApplication::fontDatabaseChanged, this, [this] {
        // Only the family list is refreshed, and only while an item is held.
        if (textItem)
            showFontNames(textItem->getFontParam().font.family());
    });
}

MkWidgetItemTextEditor2::~MkWidgetItemTextEditor2()
{
    delete ui;
}

bool MkWidgetItemTextEditor2::setItem(MkAbstractGraphicsItem *item)
{
    setAccepted(false);
    // Null for any other item type; the fields then keep their last values and the page stays
    // unaccepted.
    textItem = dynamic_cast<MkGraphicsTextItem *>(item);
    if (textItem) {
        // The value-changed slots run while the form fills; they record
        // nothing while the item is not accepted.
        const MkRoundingParam rounding = textItem->getRoundingParam();
        ui->roundingIsEnableRounding->setChecked(rounding.isEnableRounding);
        ui->roundingStartAngle->setValue(rounding.startAngle);
        ui->roundingSpanAngle->setValue(rounding.spanAngle);
        ui->roundingDiameter->setValue(rounding.diameter);
        ui->roundingItemRotate->setValue(rounding.itemRotate);
        showFontParam(textItem->getFontParam());
        // Unchecked when the item has no shape base.
        ui->checkBox->setChecked(textItem->getShapeBase() && textItem->getShapeBase()->getLockAspectRatio());
        setAccepted(true);
    }
    // The embedded block receives the item whatever its type.
    ui->itemTextEditor->setItem(item);
    return MkAbstractItemPropertyEditor::setItem(item);
}

void MkWidgetItemTextEditor2::showFontParam(const MkFontParam &param)
{
    (param.type == FontType::doubleLine ? ui->doubleLine : ui->singleLine)->setChecked(true);

    // A font given in points shows the pixel size it resolves to.
    const int pixelSize = param.font.pixelSize() > 0 ? param.font.pixelSize() : QFontInfo(param.font).pixelSize();
    // For a 12-point font pixelSize() is -1, so the box shows the size that QFontInfo resolves,
    // for example 16 at 96 dpi.
    ui->size->setValue(pixelSize);
    // The box is marked untouched when it cannot show the stored value, as with a point-size font,
    // so leaving it unedited writes no pixel size.
    untouched->load(ui->size, ui->size->value() != param.font.pixelSize());
    ui->rowSpace->setValue(param.rowSpac);
    untouched->load(ui->rowSpace, ui->rowSpace->value() != param.rowSpac);
    ui->wordSpace->setValue(param.wordSpac);
    untouched->load(ui->wordSpace, ui->wordSpace->value() != param.wordSpac);
    // The height box holds whole numbers: 12.7 shows as 12.
    ui->hight->setValue(int(param.shxFont.height));
    // With 12.7 stored, 12 differs from 12.7 and the box is marked untouched, so leaving it
    // unedited does not truncate the height.
    untouched->load(ui->hight, ui->hight->value() != param.shxFont.height);

    // Both SHX lists are rebuilt for every item, so they follow the manager's current fonts.
    ui->zhName->clear();
    ui->enName->clear();
    // The regular font draws alone; an empty big-font name selects this.
    ui->zhName->addItem(tr("no big font"));
    ui->zhName->addItems(fontNames(MkShxFontManager::bigFonts()));
    ui->enName->addItems(fontNames(MkShxFontManager::regFonts()));
    showFontNames(param.font.family());
    // Selected after filling; an SHX name missing from a list falls back to entry 0.
    selectText(ui->enName, param.shxFont.enName);
    selectText(ui->zhName, param.shxFont.zhName);
}

void MkWidgetItemTextEditor2::showFontNames(const QString &family)
{
    ui->fontName->clear();
    // A new QFontDatabase lists the current families, so a font added since the last fill appears.
    ui->fontName->addItems(QFontDatabase().families());
    // A family the machine lacks heads the list by its own name, never
    // shown as the font drawn in its place (the panel says it is missing).
    if (ui->fontName->findText(family) < 0 && !MkFontFamilies::isInstalled(family)) {
        ui->fontName->insertItem(0, family);
        ui->fontName->setCurrentIndex(0);
        return;
    }
    selectText(ui->fontName, family);
}

void MkWidgetItemTextEditor2::setScene(QGraphicsScene *scene)
{
    // Passed down so the embedded block records against the same scene as the page.
    ui->itemTextEditor->setScene(scene);
    MkAbstractItemPropertyEditor::setScene(scene);
}

void MkWidgetItemTextEditor2::setUndoStack(QUndoStack *stack)
{
    ui->itemTextEditor->setUndoStack(stack);
    MkAbstractItemPropertyEditor::setUndoStack(stack);
}

void MkWidgetItemTextEditor2::applyRoundingParam(const MkRoundingParam &param)
{
    // Stops writes while setItem() fills the form and after the item has been deleted.
    if (!isAccepted() || !textItem)
        return;
    const MkRoundingParam old = textItem->getRoundingParam();
    // Equal parameters, such as a box set to the value it already holds, record nothing.
    if (param == old)
        return;
    // Unlike the font, the arc parameters are set on the item here, before the command is made.
    textItem->setRoundingParam(param);
    record(new MkRoundCommand(textItem, scene(), old, param));
}

void MkWidgetItemTextEditor2::applyFontParam(const MkFontParam &param)
{
    if (!isAccepted() || !textItem || param == textItem->getFontParam())
        return;
    // The command sets the new font as it is pushed.
    record(new MkTextFontCommand(textItem, scene(), textItem->getFontParam(), param));
}

void MkWidgetItemTextEditor2::on_roundingIsEnableRounding_clicked(bool checked)
{
    if (!textItem)
        return;
    MkRoundingParam param = textItem->getRoundingParam();
    param.isEnableRounding = checked;
    applyRoundingParam(param);
}

// One helper serves the four arc boxes: the pointer-to-member chooses which field of a copy of the
// item's parameters takes the value.
void MkWidgetItemTextEditor2::changeRounding(double MkRoundingParam::*field, double value)
{
    if (!textItem)
        return;
    MkRoundingParam param = textItem->getRoundingParam();
    param.*field = value;
    applyRoundingParam(param);
}

void MkWidgetItemTextEditor2::on_roundingStartAngle_valueChanged(double value)
{
    changeRounding(&MkRoundingParam::startAngle, value);
}

void MkWidgetItemTextEditor2::on_roundingSpanAngle_valueChanged(double value)
{
    changeRounding(&MkRoundingParam::spanAngle, value);
}

void MkWidgetItemTextEditor2::on_roundingDiameter_valueChanged(double value)
{
    changeRounding(&MkRoundingParam::diameter, value);
}

void MkWidgetItemTextEditor2::on_roundingItemRotate_valueChanged(double value)
{
    changeRounding(&MkRoundingParam::itemRotate, value);
}

// Each button sets the other to the opposite of its own new state, so a
// click ends with one checked, and the one turned on records the type.
void MkWidgetItemTextEditor2::on_doubleLine_toggled(bool checked)
{
    // Turning doubleLine on unchecks singleLine, whose slot then sets doubleLine to the state it
    // already has, so no further toggled signal follows.
    ui->singleLine->setChecked(!checked);
    typeToggled(checked);
}

void MkWidgetItemTextEditor2::on_singleLine_toggled(bool checked)
{
    ui->doubleLine->setChecked(!checked);
    typeToggled(checked);
}

void MkWidgetItemTextEditor2::typeToggled(bool checked)
{
    if (!textItem)
        return;
    // The type is read from the buttons rather than from checked, because both slots arrive here.
    const FontType type = ui->doubleLine->isChecked() ? FontType::doubleLine : FontType::singleLine;
    MkFontParam param = textItem->getFontParam();
    // The call from the button being turned off, and a type the item already has, both return
    // here, so a click records at most once.
    if (!checked || type == param.type)
        return;
    param.type = type;
    applyFontParam(param);
}

void MkWidgetItemTextEditor2::on_fontName_activated(const QString &text)
{
    if (!textItem)
        return;
    MkFontParam param = textItem->getFontParam();
    param.font.setFamily(text);
    applyFontParam(param);
}

void MkWidgetItemTextEditor2::on_size_editingFinished()
{
    // An untouched box that is finished without an edit writes nothing.
    if (!textItem || untouched->keeps(ui->size))
        return;
    MkFontParam param = textItem->getFontParam();
    // A size of 0 is no font size; the rest of the font is recorded as it is.
    if (ui->size->value() > 0)
        param.font.setPixelSize(ui->size->value());
    applyFontParam(param);
}

void MkWidgetItemTextEditor2::on_rowSpace_editingFinished()
{
    if (!textItem || untouched->keeps(ui->rowSpace))
        return;
    MkFontParam param = textItem->getFontParam();
    param.rowSpac = ui->rowSpace->value();
    applyFontParam(param);
}

void MkWidgetItemTextEditor2::on_wordSpace_editingFinished()
{
    if (!textItem || untouched->keeps(ui->wordSpace))
        return;
    MkFontParam param = textItem->getFontParam();
    param.wordSpac = ui->wordSpace->value();
    applyFontParam(param);
}

void MkWidgetItemTextEditor2::on_zhName_activated(const QString &)
{
    if (!textItem)
        return;
    MkFontParam param = textItem->getFontParam();
    const std::vector<std::string> &names = MkShxFontManager::bigFonts();
    // Entry 0 is "no big font", then the big fonts in the manager's order.
    const int index = ui->zhName->currentIndex() - 1;
    // An index outside the list leaves the SHX part as it was, and unchanged parameters then
    // record nothing in applyFontParam().
    if (index >= -1 && index < int(names.size())) {
        const std::string big = index < 0 ? std::string() : names[size_t(index)];
        param.shxFont.zhName = MkTextEncoding::fromLocal8Bit(QByteArray::fromStdString(big));
        // The parser is set up again with the kept regular font and the new big font, then given
        // the stored height.
        param.shxFont.parser.init(MkTextEncoding::toLocal8Bit(param.shxFont.enName).constData(), big.c_str());
        param.shxFont.parser.setTextHeight(param.shxFont.height);
    }
    applyFontParam(param);
}

void MkWidgetItemTextEditor2::on_enName_activated(const QString &)
{
    if (!textItem)
        return;
    MkFontParam param = textItem->getFontParam();
    const std::vector<std::string> &names = MkShxFontManager::regFonts();
    const int index = ui->enName->currentIndex();
    // This list has no leading entry, so the index maps straight onto regFonts().
    if (index >= 0 && index < int(names.size())) {
        const std::string &regular = names[size_t(index)];
        param.shxFont.enName = MkTextEncoding::fromLocal8Bit(QByteArray::fromStdString(regular));
        param.shxFont.parser.init(regular.c_str(), MkTextEncoding::toLocal8Bit(param.shxFont.zhName).constData());
        param.shxFont.parser.setTextHeight(param.shxFont.height);
    }
    applyFontParam(param);
}

void MkWidgetItemTextEditor2::on_hight_editingFinished()
{
    if (!textItem || untouched->keeps(ui->hight))
        return;
    MkFontParam param = textItem->getFontParam();
    param.shxFont.height = ui->hight->value();
    // The parser's text height follows the new height before the change is compared and recorded.
    param.shxFont.parser.setTextHeight(param.shxFont.height);
    applyFontParam(param);
}

void MkWidgetItemTextEditor2::on_checkBox_clicked()
{
    // Works on the base class's item rather than textItem, and is not stopped by acceptance.
    MkAbstractGraphicsItem *current = item();
    if (!current || !current->getShapeBase())
        return;
    const bool old = current->getShapeBase()->getLockAspectRatio();
    const bool locked = ui->checkBox->isChecked();
    if (locked == old)
        return;
    // The lock is set on the shape first; this command is given no scene.
    current->getShapeBase()->setLockAspectRatio(locked);
    if (!record(new MkLockAspectCommand(current, old, locked)))
        edited();
}

void MkWidgetItemTextEditor2::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        // retranslateUi does not know about the added entry 0, so its label is set again; the list
        // is empty until the first item fills it.
        if (ui->zhName->count() > 0)
            ui->zhName->setItemText(0, tr("no big font"));
    }
    MkAbstractItemPropertyEditor::changeEvent(event);
}
