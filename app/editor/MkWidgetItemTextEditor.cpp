#include "MkWidgetItemTextEditor.h"
#include "ui_MkWidgetItemTextEditor.h"

#include "MkAbstractGraphicsTextItem.h"
#include "MkControlLock.h"
#include "MkVariantText.h"
#include "MkPanelScreen.h"
#include "MkWidgetVariantText.h"

#include <QEvent>

MkWidgetItemTextEditor::MkWidgetItemTextEditor(QWidget *parent)
    : MkAbstractItemPropertyEditor(parent)
    , ui(new Ui::MkWidgetItemTextEditor)
{
    ui->setupUi(this);
    setEnabled(true);
}

MkWidgetItemTextEditor::~MkWidgetItemTextEditor()
{
    delete ui;
}

bool MkWidgetItemTextEditor::setItem(MkAbstractGraphicsItem *item)
{
    currentText = dynamic_cast<MkAbstractGraphicsTextItem *>(item);
    if (!currentText) {
        hide();
        return false;
    }
    ui->lineEdit->setText(currentText->getFixedText());
    const bool variant = currentText->isEnableVariantText();
    (variant ? ui->rbVText : ui->rbText)->setChecked(true);
    showVariant(variant);
    show();
    return true;
}

MkAbstractGraphicsTextItem *MkWidgetItemTextEditor::textItem() const
{
    return currentText;
}

void MkWidgetItemTextEditor::showVariant(bool variant)
{
    MkControlLock::setEnabled(ui->btnSet, variant);
    ui->lineEdit->setEnabled(!variant);
}

MkAbstractGraphicsTextItem *MkWidgetItemTextEditor::documentText() const
{
    return currentText && currentText->scene() ? currentText.data() : nullptr;
}

void MkWidgetItemTextEditor::on_rbText_clicked(bool)
{
    MkAbstractGraphicsTextItem *text = documentText();
    if (!text)
        return;
    text->setEnableVariantText(false);
    showVariant(false);
    edited();
}

void MkWidgetItemTextEditor::on_rbVText_clicked(bool)
{
    MkAbstractGraphicsTextItem *text = documentText();
    if (!text)
        return;
    text->setEnableVariantText(true);
    showVariant(true);
    edited();
}

void MkWidgetItemTextEditor::on_lineEdit_editingFinished()
{
    MkAbstractGraphicsTextItem *text = documentText();
    if (!text)
        return;
    text->setFixedText(ui->lineEdit->text());
    edited();
}

void MkWidgetItemTextEditor::on_lineEdit_textChanged(const QString &)
{
}

void MkWidgetItemTextEditor::on_btnSet_clicked()
{
    MkAbstractGraphicsTextItem *text = documentText();
    if (!text || !text->getVariantText())
        return;
    {
        // Edits the sources in place; nothing is read back from it.
        MkWidgetVariantText dialog;
        dialog.setObjectName(QStringLiteral("wvt"));
        dialog.setVariantText(text->getVariantText());
        // The screen it opens on, also without a window manager.
        MkPanelScreen::fill(&dialog, MkPanelScreen::screenOf(this));
        // Full screen as it is run modally: a dialog already shown would
        // not become modal.
        dialog.setWindowState(dialog.windowState() | Qt::WindowFullScreen);
        dialog.exec();
    }
    // Whatever the answer, the item shows the preview; no source advances.
    text = documentText();
    MkVariantText *variantText = text ? text->getVariantText() : nullptr;
    if (!variantText)
        return;
    variantText->getNext();
    text->fromVariantTextSetText();
    edited();
}

void MkWidgetItemTextEditor::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    MkAbstractItemPropertyEditor::changeEvent(event);
}
