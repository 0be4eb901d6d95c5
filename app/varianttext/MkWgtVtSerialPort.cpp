/*
 * Binds a serial-port source and edits its line and protocol settings, writing nothing while
 * fields are edited. setSource keeps the source, shows its next value and calls showSource to fill
 * the combos and edits. apply checks the field index, writes every field into the source and its
 * settings, then opens the port and leaves the source's error text behind.
 */
#include "MkWgtVtSerialPort.h"
#include "ui_MkWgtVtSerialPort.h"

#include "MkIntValidator.h"
#include "MkLogging.h"
#include "MkSerialPortSource.h"

#include <QEvent>
#include <QListView>

MK_LOGGING_CATEGORY(MkWgtVtSerialPort)

namespace {
// Selects the item showing text; one is added for a text the list lacks, so
// that "ok" writes back what the source holds.
void selectOrAdd(QComboBox *box, const QString &text)
{
    int index = box->findText(text);
    if (index < 0) {
        box->addItem(text);
        index = box->count() - 1;
    }
    box->setCurrentIndex(index);
}
} // namespace

MkWgtVtSerialPort::MkWgtVtSerialPort(QWidget *parent)
    : MkWgtVtEdrAbstract(parent)
    , ui(new Ui::MkWgtVtSerialPort)
{
    ui->setupUi(this);
    // Each combo gets a QListView parented to the combo, so the view is deleted with it.
    for (QComboBox *box : {ui->BaudRate, ui->Port, ui->DataBits, ui->StopBits, ui->Parity})
        box->setView(new QListView(box));
    setIntValidator(ui->bufferSizeEdit, 0, 999999, this);
    setIntValidator(ui->indexEdit, 1, 999999, this);
    setDigitsOnly(ui->bufferSizeEdit);
    setDigitsOnly(ui->indexEdit);
}

MkWgtVtSerialPort::~MkWgtVtSerialPort()
{
    delete ui;
}

void MkWgtVtSerialPort::setSource(MkAbstractDataSource *source)
{
    MkWgtVtEdrAbstract::setSource(source);
    if (auto *serial = dynamic_cast<MkSerialPortSource *>(source)) {
        serialSource = serial;
        ui->content->setText(serial->getNext());
        showSource();
    }
}

void MkWgtVtSerialPort::forgetSource(MkAbstractDataSource *source)
{
    MkWgtVtEdrAbstract::forgetSource(source);
    if (source && source == serialSource)
        serialSource = nullptr;
}

void MkWgtVtSerialPort::showSource()
{
    if (!serialSource)
        return;
    const MkSerialPortSource::Settings settings = serialSource->getSettings();
    selectOrAdd(ui->BaudRate, QString::number(settings.baudRate));
    // The port list is rebuilt from the ports found now. A stored name that is no longer present
    // is appended so it stays selected. With no name stored, the first port found is current.
    ui->Port->clear();
    ui->Port->addItems(MkSerialPortSource::getAllSerialPortName());
    if (!settings.portName.isEmpty())
        selectOrAdd(ui->Port, settings.portName);
    ui->DataBits->setCurrentIndex(ui->DataBits->findText(QString::number(settings.dataBits)));
    // Parity value 0 shows item 0 and any other value v shows item v-1, the inverse of apply: a
    // stored 3 shows item 2, which apply writes back as 3.
    ui->Parity->setCurrentIndex(settings.parity == 0 ? 0 : settings.parity - 1);
    // Stop bits 1 and 2 show as items 0 and 1; apply adds the 1 back.
    ui->StopBits->setCurrentIndex(settings.stopBits - 1);
    ui->bufferSizeEdit->setText(QString::number(serialSource->getCacheNum()));
    ui->separatorEdit->setText(serialSource->getSeparate());
    ui->replyEdit->setText(serialSource->getReplyCmd());
    ui->cleanEdit->setText(serialSource->getClearCmd());
    ui->indexEdit->setText(QString::number(serialSource->getHomologNo()));
}

bool MkWgtVtSerialPort::apply()
{
    if (!serialSource) {
        setErrorString(tr("No serial port source to open"));
        return false;
    }
    // Refused before anything is written.
    const int index = ui->indexEdit->text().toInt();
    // An empty index edit reads as 0 through toInt and is refused here.
    if (index <= 0) {
        setErrorString(tr("index error, please enter index greater than zero"));
        return false;
    }
    serialSource->setCacheNum(ui->bufferSizeEdit->text().toInt());
    serialSource->setHomologNo(index);
    serialSource->setSeparate(ui->separatorEdit->text());
    serialSource->setReplyCmd(ui->replyEdit->text());
    serialSource->setClearCmd(ui->cleanEdit->text());

    // getSettings is bound to a non-const reference, so the assignments below change the source's
    // settings directly.
    MkSerialPortSource::Settings &settings = serialSource->getSettings();
    settings.baudRate = ui->BaudRate->currentText().toInt();
    settings.dataBits = ui->DataBits->currentText().toInt();
    settings.portName = ui->Port->currentText();
    settings.parity = ui->Parity->currentIndex() == 0 ? 0 : ui->Parity->currentIndex() + 1;
    settings.stopBits = ui->StopBits->currentIndex() + 1;

    const bool opened = serialSource->initSerialPort();
    // The source's error text is copied even when the port opens, replacing any earlier message on
    // this page.
    setErrorString(serialSource->getErrorString());
    return opened;
}

void MkWgtVtSerialPort::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        // retranslateUi can reset the parity combo's items, so the chosen index is saved before it
        // and restored after.
        const int parity = ui->Parity->currentIndex();
        ui->retranslateUi(this);
        ui->Parity->setCurrentIndex(parity);
        return;
    }
    MkWgtVtEdrAbstract::changeEvent(event);
}
