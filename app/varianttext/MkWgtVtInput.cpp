/*
 * Binds an operator-input source and edits its prompt. setSource shows the bound source's tip in
 * the line edit, apply writes the edited text back, and forgetSource drops the pointer so later
 * calls touch nothing.
 */
#include "MkWgtVtInput.h"
#include "ui_MkWgtVtInput.h"

#include "MkInputSource.h"
#include "MkLogging.h"

#include <QEvent>

MK_LOGGING_CATEGORY(MkWgtVtInput)

MkWgtVtInput::MkWgtVtInput(QWidget *parent)
    : MkWgtVtEdrAbstract(parent)
    , ui(new Ui::MkWgtVtInput)
{
    ui->setupUi(this);
}

MkWgtVtInput::~MkWgtVtInput()
{
    delete ui;
}

void MkWgtVtInput::setSource(MkAbstractDataSource *source)
{
    MkWgtVtEdrAbstract::setSource(source);
    // A source of another kind leaves inputSource null, so apply then writes nothing and still
    // returns true.
    inputSource = dynamic_cast<MkInputSource *>(source);
    if (inputSource)
        ui->lineEdit->setText(inputSource->getTip());
}

bool MkWgtVtInput::apply()
{
    if (inputSource)
        inputSource->setTip(ui->lineEdit->text());
    return true;
}

void MkWgtVtInput::forgetSource(MkAbstractDataSource *source)
{
    MkWgtVtEdrAbstract::forgetSource(source);
    if (source && source == inputSource)
        inputSource = nullptr;
}

void MkWgtVtInput::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        return;
    }
    MkWgtVtEdrAbstract::changeEvent(event);
}
