/*
 * Shows the machine's address on the network page and offers manual entry. In automatic mode the
 * fields are filled from the entry that findAddress picks and are locked. Custom mode unlocks the
 * fields and shows Apply, whose confirmation leads only to a message.
 */
#include "MkWidgetNetworkSet.h"
#include "ui_MkWidgetNetworkSet.h"

#include "MkIntValidator.h"
#include "MkLogging.h"

#include <QMessageBox>
#include <QNetworkInterface>

MK_LOGGING_CATEGORY(MkWidgetNetworkSet)

MkWidgetNetworkSet::MkWidgetNetworkSet(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::MkWidgetNetworkSet)
{
    ui->setupUi(this);
    // Replaces all window flags with the close-button hint alone.
    setWindowFlags(Qt::WindowCloseButtonHint);
    setDigitsOnly(ui->lineIP);
    setDigitsOnly(ui->lineGateway);
    setDigitsOnly(ui->lineMask);
    ui->btnApply->hide();
    ui->btnAuto->setChecked(true);
    // Starting in automatic mode fills the fields at once.
    on_btnAuto_clicked();
}

MkWidgetNetworkSet::~MkWidgetNetworkSet()
{
    delete ui;
}

bool MkWidgetNetworkSet::findAddress(const QList<QList<QNetworkAddressEntry>> &interfaces,
                                     QNetworkAddressEntry *found)
{
    bool any = false;
    // break leaves only the inner loop, so a later interface's usable entry replaces an earlier
    // one: the result is the first usable entry of the last interface that has one.
    for (const QList<QNetworkAddressEntry> &entries : interfaces) {
        for (const QNetworkAddressEntry &entry : entries) {
            const QHostAddress ip = entry.ip();
            if (ip == QHostAddress(QHostAddress::LocalHost) || ip.toIPv4Address() == 0)
                continue;
            *found = entry;
            any = true;
            break;
        }
    }
    return any;
}

void MkWidgetNetworkSet::setFieldsEnabled(bool enabled)
{
    ui->lineIP->setEnabled(enabled);
    ui->lineGateway->setEnabled(enabled);
    ui->lineMask->setEnabled(enabled);
}

void MkWidgetNetworkSet::on_btnAuto_clicked()
{
    // The fields are locked on every click, even one that leaves Auto unchecked.
    setFieldsEnabled(false);
    if (!ui->btnAuto->isChecked())
        return;
    ui->btnApply->hide();
    QList<QList<QNetworkAddressEntry>> interfaces;
    for (const QNetworkInterface &interface : QNetworkInterface::allInterfaces())
        interfaces.append(interface.addressEntries());
    QNetworkAddressEntry entry;
    // With no usable address, the fields keep their old text.
    if (!findAddress(interfaces, &entry))
        return;
    ui->lineIP->setText(entry.ip().toString());
    ui->lineMask->setText(entry.netmask().toString());
    ui->lineGateway->setText(entry.broadcast().toString());
}

void MkWidgetNetworkSet::on_btnCustom_clicked()
{
    setFieldsEnabled(true);
    if (ui->btnCustom->isChecked())
        ui->btnApply->show();
}

void MkWidgetNetworkSet::on_btnApply_clicked()
{
    QMessageBox ask(QMessageBox::Information, tr("Ruravudizuz"), tr("Whether to modify the network or not"),
                    QMessageBox::Yes | QMessageBox::No);
    ask.setDefaultButton(QMessageBox::NoButton);
    if (ask.exec() != QMessageBox::Yes)
        return;
    // A Yes answer leads only to this message; the fields are not applied.
    QMessageBox::information(nullptr, tr("Ruravudizuz"), tr("failed setting,it's system don't support"),
                             QMessageBox::Ok);
}

void MkWidgetNetworkSet::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        return;
    }
    QWidget::changeEvent(event);
}
