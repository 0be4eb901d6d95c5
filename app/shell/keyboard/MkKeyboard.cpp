/*
 * Builds the numeric keypad dialog. The ten digit keys share a button group and append their
 * labels to the display line; Back drops the last character, Sign adds or removes a leading minus,
 * and Clear empties the line and brings the given hint back. OK runs the optional check: a
 * non-empty reason goes into the hint line, styled through its "refused" property, and the dialog
 * stays open. Otherwise the text goes out through InputText and the dialog closes.
 */
#include "MkKeyboard.h"
#include "ui_MkKeyboard.h"

#include <QAbstractButton>
#include <QStyle>

MkKeyboard::MkKeyboard(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::MkKeyboard)
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::WindowCloseButtonHint);
    const QList<QAbstractButton *> digits = {ui->Number0, ui->Number1, ui->Number2, ui->Number3, ui->Number4,
                                             ui->Number5, ui->Number6, ui->Number7, ui->Number8, ui->Number9};
    // Each digit key's id is its digit, but the click handler appends the button's label, not the
    // id.
    for (int digit = 0; digit < digits.size(); ++digit)
        ui->buttonGroup->setId(digits.at(digit), digit);
    ui->Sign->hide();
    // Neither a long number nor a long refusal widens the keypad, and the
    // hint line keeps its room, empty or not: the keys never move.
    ui->InputText->setSizePolicy(QSizePolicy::Ignored, ui->InputText->sizePolicy().verticalPolicy());
    ui->Hint->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // Until built is set, changeEvent ignores font and style changes. ensurePolished applies the
    // style first, so the hint's font metrics are final when the room is measured.
    built = true;
    ensurePolished();
    reserveHintRoom();
}

MkKeyboard::~MkKeyboard()
{
    delete ui;
}

QString MkKeyboard::text() const
{
    return ui->InputText->text();
}

void MkKeyboard::setHint(const QString &hint)
{
    givenHint = hint;
    showHint(hint, false);
}

QString MkKeyboard::hint() const
{
    return ui->Hint->text();
}

void MkKeyboard::setNegativeAllowed(bool allowed)
{
    ui->Sign->setVisible(allowed);
}

void MkKeyboard::setDecimalAllowed(bool allowed)
{
    ui->Charat1->setEnabled(allowed);
    // With decimals refused, the key is disabled and its label emptied, so it could only ever
    // append nothing.
    ui->Charat1->setText(allowed ? QStringLiteral(".") : QString());
}

void MkKeyboard::setCheck(const Check &value)
{
    check = value;
}

void MkKeyboard::append(const QString &characters)
{
    ui->InputText->setText(ui->InputText->text() + characters);
}

void MkKeyboard::reserveHintRoom()
{
    // A refusal takes up to three lines.
    const int margins = ui->Hint->contentsMargins().top() + ui->Hint->contentsMargins().bottom();
    // With a line spacing of 20 px and no margins, the hint line is fixed at 3 × 20 = 60 px.
    ui->Hint->setFixedHeight(HintLines * ui->Hint->fontMetrics().lineSpacing() + margins);
}

void MkKeyboard::showHint(const QString &text, bool refused)
{
    ui->Hint->setText(text);
    // A style sheet does not re-read a changed dynamic property by itself; unpolish and polish
    // make a "refused" selector apply. Both are skipped when the state is unchanged.
    if (ui->Hint->property("refused").toBool() != refused) {
        ui->Hint->setProperty("refused", refused);
        ui->Hint->style()->unpolish(ui->Hint);
        ui->Hint->style()->polish(ui->Hint);
    }
}

void MkKeyboard::on_buttonGroup_idClicked(int id)
{
    if (QAbstractButton *key = ui->buttonGroup->button(id))
        append(key->text());
}

void MkKeyboard::on_Charat1_clicked()
{
    append(ui->Charat1->text());
}

// This key hides the keypad without handing the text over.
void MkKeyboard::on_Charat2_clicked()
{
    hide();
}

void MkKeyboard::on_Clear_clicked()
{
    ui->InputText->clear();
    showHint(givenHint, false);
}

void MkKeyboard::on_Back_clicked()
{
    QString text = ui->InputText->text();
    // Chopping an empty text leaves it empty.
    text.chop(1);
    ui->InputText->setText(text);
}

void MkKeyboard::on_Sign_clicked()
{
    const QString text = ui->InputText->text();
    // "-12" becomes "12", "5" becomes "-5", and an empty line becomes "-".
    ui->InputText->setText(text.startsWith(QLatin1Char('-')) ? text.mid(1) : QLatin1Char('-') + text);
}

void MkKeyboard::on_OK_clicked()
{
    const QString typed = ui->InputText->text();
    // Without a check, any text is taken, including an empty one.
    const QString refusal = check ? check(typed) : QString();
    if (!refusal.isEmpty()) {
        showHint(refusal, true);
        return;
    }
    emit InputText(typed);
    close();
}

void MkKeyboard::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        // retranslateUi can reset the label. A hint the caller gave is shown again, but a refusal
        // on display stays as it is.
        if (!ui->Hint->property("refused").toBool())
            showHint(givenHint, false);
    } else if (built && (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)) {
        reserveHintRoom();
    }
    QDialog::changeEvent(event);
}
