/*
 * Edits whether a text item uses its fixed or its variable text, and edits its fixed string. Each
 * change is written straight into the item and then handed to record() as an undo command; when
 * record() returns false, edited() is called instead. setItem() keeps the item through a guarded
 * pointer and fills the line edit and radio buttons. Every slot then goes through documentText(),
 * so nothing is written once the item has left its scene. The variable-text dialog runs modally on
 * the item's own variable text, and its records from before and after become one command unless
 * the setup is the same.
 */
#include "MkWidgetItemTextEditor.h"
#include "ui_MkWidgetItemTextEditor.h"

#include "MkAbstractGraphicsTextItem.h"
#include "MkControlLock.h"
#include "MkFixedTextCommand.h"
#include "MkLogging.h"
#include "MkPanelScreen.h"
#include "MkVariantText.h"
#include "MkVariantTextCommand.h"
#include "MkVariantTextRecord.h"
#include "MkVariantTextSwitchCommand.h"
#include "MkWidgetVariantText.h"

#include <QEvent>
#include <QMessageBox>

MK_LOGGING_CATEGORY(MkWidgetItemTextEditor)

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
    // The cast gives null for anything that is not a text item, and the guarded pointer also
    // becomes null if the item is deleted later.
    currentText = dynamic_cast<MkAbstractGraphicsTextItem *>(item);
    // The text item the edits are recorded for.
    setAccepted(false);
    holdItem(currentText);
    if (!currentText) {
        hide();
        return false;
    }
    ui->lineEdit->setText(currentText->getFixedText());
    // Checks rbVText for a variable-text item and rbText otherwise, then enables the controls that
    // belong to that mode.
    const bool variant = currentText->isEnableVariantText();
    (variant ? ui->rbVText : ui->rbText)->setChecked(true);
    showVariant(variant);
    show();
    setAccepted(true);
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
    // Null when the item is gone or is in no scene, so each slot returns early instead of editing
    // a dropped item.
    return currentText && currentText->scene() ? currentText.data() : nullptr;
}

void MkWidgetItemTextEditor::on_rbText_clicked(bool)
{
    switchText(false);
}

void MkWidgetItemTextEditor::on_rbVText_clicked(bool)
{
    switchText(true);
}

void MkWidgetItemTextEditor::switchText(bool variant)
{
    MkAbstractGraphicsTextItem *text = documentText();
    if (!text)
        return;
    const bool old = text->isEnableVariantText();
    text->setEnableVariantText(variant);
    showVariant(variant);
    // Only a real change is recorded: clicking the button that is already checked sets the same
    // mode again and pushes nothing.
    if (old != variant && !record(new MkVariantTextSwitchCommand(text, scene(), old, variant)))
        edited();
}

void MkWidgetItemTextEditor::on_lineEdit_editingFinished()
{
    MkAbstractGraphicsTextItem *text = documentText();
    if (!text)
        return;
    const QString old = text->getFixedText();
    const QString entered = ui->lineEdit->text();
    // Finishing an edit without changing the string records nothing and skips the item's check.
    if (entered == old)
        return;
    // A non-empty message from the item rejects the entry before anything is written.
    const QString problem = text->fixedTextProblem(entered);
    if (!problem.isEmpty()) {
        // The item keeps its text; the field shows it again.
        ui->lineEdit->setText(old);
        qCInfo(lcMk) << "text not changed:" << problem;
        QMessageBox::warning(nullptr, tr("Text"), tr("The text was not changed: %1.").arg(problem));
        return;
    }
    // The item takes the text before the command is made, so the command carries both the old and
    // the entered string.
    text->setFixedText(entered);
    if (!record(new MkFixedTextCommand(text, scene(), old, entered)))
        edited();
}

void MkWidgetItemTextEditor::on_lineEdit_textChanged(const QString &)
{
}

void MkWidgetItemTextEditor::on_btnSet_clicked()
{
    MkAbstractGraphicsTextItem *text = documentText();
    MkVariantText *variantText = text ? text->getVariantText() : nullptr;
    if (!variantText)
        return;
    // What the dialog changes in place is one step: the text before and
    // after, both previewed (a file may read ahead), and where each source
    // came from.
    variantText->getNext();
    // The setup from before the dialog, compared with the one after it through sameSetup() to
    // decide whether a command is made.
    const QByteArray before = variantText->record();
    QVector<int> origins;
    {
        // The dialog is scoped so that it is destroyed before the item is looked up again.
        MkWidgetVariantText dialog;
        dialog.setObjectName(QStringLiteral("wvt"));
        dialog.setVariantText(variantText);
        // The screen it opens on, also without a window manager.
        MkPanelScreen::fill(&dialog, MkPanelScreen::screenOf(this));
        // Full screen as it is run modally: a dialog already shown would
        // not become modal.
        dialog.setWindowState(dialog.windowState() | Qt::WindowFullScreen);
        dialog.exec();
        // Read while the dialog still exists; the origins travel with the command.
        origins = dialog.origins();
    }
    // Whatever the answer, the item shows the preview; no source advances.
    text = documentText();
    // The modal loop let other events run, so the item may have left its scene or swapped its
    // variable text; in either case nothing is recorded.
    if (!text || text->getVariantText() != variantText)
        return;
    variantText->getNext();
    text->fromVariantTextSetText();
    const QByteArray after = variantText->record();
    // An unchanged setup, or a false return from record(), leads to edited() instead of a new undo
    // step.
    if (MkVariantTextRecord::sameSetup(before, after)
        || !record(new MkVariantTextCommand(text, scene(), before, after, origins)))
        edited();
}

void MkWidgetItemTextEditor::changeEvent(QEvent *event)
{
    // The form retranslates itself before the base class sees the event.
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    MkAbstractItemPropertyEditor::changeEvent(event);
}
