/*
 * Shows a modal frameless warning with save, discard and cancel buttons and turns the clicked
 * button into an Answer.
 */
#include "MkSaveQuestion.h"

#include <QMessageBox>
#include <QPushButton>

MkSaveQuestion::Answer MkSaveQuestion::ask(const QString &text, const QString &save, const QString &discard,
                                           const QString &cancel)
{
    QMessageBox box(QMessageBox::Warning, QString(), text, QMessageBox::NoButton);
    box.setWindowFlags(box.windowFlags() | Qt::FramelessWindowHint);
    QPushButton *saveButton = save.isEmpty() ? nullptr : box.addButton(save, QMessageBox::YesRole);
    QPushButton *discardButton = box.addButton(discard, QMessageBox::NoRole);
    QPushButton *cancelButton = box.addButton(cancel, QMessageBox::RejectRole);
    box.setEscapeButton(cancelButton);
    box.exec();
    // With an empty save text there is no save button, and saveButton stays null; Escape, closing
    // the box and the cancel button all fall through to Cancel.
    if (saveButton && box.clickedButton() == saveButton)
        return Save;
    if (box.clickedButton() == discardButton)
        return Discard;
    return Cancel;
}
