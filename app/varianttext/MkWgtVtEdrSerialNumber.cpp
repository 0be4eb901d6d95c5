/*
 * Serial-number page: binding fills every field from the source with signals blocked. After that,
 * each edit, click or radix choice is written straight into the bound source. Each slot looks the
 * source up again through a cast, so a null or non-serial binding makes every slot do nothing. The
 * numeric fields accept digits from 0 to 999999999.
 */
#include "MkWgtVtEdrSerialNumber.h"
#include "ui_MkWgtVtEdrSerialNumber.h"

#include "MkIntValidator.h"
#include "MkLogging.h"
#include "MkSerialNumberSource.h"

#include <QEvent>
#include <QListView>
#include <QSignalBlocker>

MK_LOGGING_CATEGORY(MkWgtVtEdrSerialNumber)

MkWgtVtEdrSerialNumber::MkWgtVtEdrSerialNumber(QWidget *parent)
    : MkWgtVtEdrAbstract(parent)
    , ui(new Ui::MkWgtVtEdrSerialNumber)
{
    ui->setupUi(this);
    // 999999999 is below the int maximum of 2147483647, so the toInt calls in the slots can hold
    // any value these fields accept; an emptied field reads as 0.
    for (QLineEdit *edit : {ui->BeginEdit, ui->CurrentEdit, ui->EndEdit, ui->IncrementEdit, ui->RepatEdit}) {
        setDigitsOnly(edit);
        setIntValidator(edit, 0, 999999999, this);
    }
    ui->BinaryComboBox->setView(new QListView(ui->BinaryComboBox));
}

MkWgtVtEdrSerialNumber::~MkWgtVtEdrSerialNumber()
{
    delete ui;
}

MkSerialNumberSource *MkWgtVtEdrSerialNumber::serialSource() const
{
    // Null when nothing is bound or the bound source is of another kind, and each slot checks this
    // before writing.
    return dynamic_cast<MkSerialNumberSource *>(source());
}

void MkWgtVtEdrSerialNumber::setSource(MkAbstractDataSource *source)
{
    MkWgtVtEdrAbstract::setSource(source);
    MkSerialNumberSource *serial = serialSource();
    if (!serial)
        return;
    // Filling writes nothing back: a repeat written again would restart the
    // source's repeat counter.
    const QSignalBlocker begin(ui->BeginEdit);
    const QSignalBlocker end(ui->EndEdit);
    const QSignalBlocker current(ui->CurrentEdit);
    const QSignalBlocker increment(ui->IncrementEdit);
    const QSignalBlocker repeat(ui->RepatEdit);
    const QSignalBlocker radix(ui->BinaryComboBox);
    ui->BeginEdit->setText(QString::number(serial->getBegin()));
    ui->EndEdit->setText(QString::number(serial->getEnd()));
    ui->CurrentEdit->setText(QString::number(serial->getCurrent()));
    ui->IncrementEdit->setText(QString::number(serial->getIncrement()));
    ui->RepatEdit->setText(QString::number(serial->getRepeat()));
    // The two check boxes need no blocker: setChecked does not emit clicked, the only signal their
    // slots listen to.
    ui->leadingzero->setChecked(serial->getIsLeadingZero());
    ui->loop->setChecked(serial->getIsLoop());
    // The combo index and the sys value are used as the same number in both directions, here and
    // in the radix slot.
    ui->BinaryComboBox->setCurrentIndex(int(serial->getSys()));
}

void MkWgtVtEdrSerialNumber::on_BeginEdit_textChanged(const QString &text)
{
    if (MkSerialNumberSource *serial = serialSource())
        serial->setBegin(quint64(text.toInt()));
}

void MkWgtVtEdrSerialNumber::on_CurrentEdit_textChanged(const QString &text)
{
    if (MkSerialNumberSource *serial = serialSource())
        serial->setCurrent(quint64(text.toInt()));
}

void MkWgtVtEdrSerialNumber::on_EndEdit_textChanged(const QString &text)
{
    if (MkSerialNumberSource *serial = serialSource())
        serial->setEnd(quint64(text.toInt()));
}

void MkWgtVtEdrSerialNumber::on_IncrementEdit_textChanged(const QString &text)
{
    if (MkSerialNumberSource *serial = serialSource())
        serial->setIncrement(quint64(text.toInt()));
}

void MkWgtVtEdrSerialNumber::on_RepatEdit_textChanged(const QString &text)
{
    // Every keystroke writes the repeat anew, so typing 12 writes 1 and then 12.
    if (MkSerialNumberSource *serial = serialSource())
        serial->setRepeat(quint32(text.toInt()));
}

void MkWgtVtEdrSerialNumber::on_leadingzero_clicked()
{
    if (MkSerialNumberSource *serial = serialSource())
        serial->setIsLeadingZero(ui->leadingzero->isChecked());
}

void MkWgtVtEdrSerialNumber::on_loop_clicked()
{
    if (MkSerialNumberSource *serial = serialSource())
        serial->setIsLoop(ui->loop->isChecked());
}

void MkWgtVtEdrSerialNumber::on_BinaryComboBox_currentIndexChanged(int index)
{
    MkSerialNumberSource *serial = serialSource();
    // Index -1 arrives when the combo has no selection; it is never cast to a sys value.
    if (serial && index >= 0)
        serial->setSys(MkSerialNumberSource::sys(index));
}

void MkWgtVtEdrSerialNumber::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        // The combo's items are retranslated in place: no index moves and
        // nothing reaches the source.
        const QSignalBlocker radix(ui->BinaryComboBox);
        const int index = ui->BinaryComboBox->currentIndex();
        ui->retranslateUi(this);
        // The saved index is put back in case retranslateUi reset the selection, and the blocker
        // keeps that from reaching the slot.
        ui->BinaryComboBox->setCurrentIndex(index);
        return;
    }
    MkWgtVtEdrAbstract::changeEvent(event);
}
