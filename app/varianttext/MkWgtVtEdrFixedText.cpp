/*
 * Fixed-text page: binding copies the source's text into the field, and commitText copies the
 * field back only when the bound source is a string source. Nothing else on the page writes to the
 * source.
 */
#include "MkWgtVtEdrFixedText.h"
#include "ui_MkWgtVtEdrFixedText.h"

#include "MkAbstractDataSource.h"
#include "MkLogging.h"
#include "MkStringSource.h"

#include <QEvent>

MK_LOGGING_CATEGORY(MkWgtVtEdrFixedText)

MkWgtVtEdrFixedText::MkWgtVtEdrFixedText(QWidget *parent)
    : MkWgtVtEdrAbstract(parent)
    , ui(new Ui::MkWgtVtEdrFixedText)
{
    ui->setupUi(this);
}

MkWgtVtEdrFixedText::~MkWgtVtEdrFixedText()
{
    delete ui;
}

void MkWgtVtEdrFixedText::setSource(MkAbstractDataSource *source)
{
    MkWgtVtEdrAbstract::setSource(source);
    // Binding null keeps whatever text the field already shows.
    if (source)
        ui->lineEdit->setText(source->getText());
}

void MkWgtVtEdrFixedText::commitText()
{
    if (auto *text = dynamic_cast<MkStringSource *>(source()))
        text->setText(ui->lineEdit->text());
}

void MkWgtVtEdrFixedText::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        return;
    }
    MkWgtVtEdrAbstract::changeEvent(event);
}
