/*
 * Binds a UDP source and edits its address, port and protocol fields on one form. showSource
 * spreads the source's URL host into four octet edits and fills the other fields. apply refuses an
 * unbound page and checks the address, port and index through MkPortFields. It then writes the
 * protocol fields and the URL into the source, calls initUdp and returns its result with the
 * source's error text.
 */
#include "MkWgtVtUdp.h"
#include "ui_MkWgtVtUdp.h"

#include "MkIntValidator.h"
#include "MkLogging.h"
#include "MkPortFields.h"
#include "MkUdpSource.h"

#include <QEvent>

MK_LOGGING_CATEGORY(MkWgtVtUdp)

MkWgtVtUdp::MkWgtVtUdp(QWidget *parent)
    : MkWgtVtEdrAbstract(parent)
    , ui(new Ui::MkWgtVtUdp)
{
    ui->setupUi(this);
    // Ranges: octets 0 to 255, port 0 to 65535, queue limit 0 to 999999, field index 1 to 999999.
    for (QLineEdit *edit : {ui->ipEdit, ui->ipEdit_2, ui->ipEdit_3, ui->ipEdit_4})
        setIntValidator(edit, 0, 255, this);
    setIntValidator(ui->portEdit, 0, 65535, this);
    setIntValidator(ui->bufferEdit, 0, 999999, this);
    setIntValidator(ui->indexEdit, 1, 999999, this);
    for (QLineEdit *edit : {ui->ipEdit, ui->ipEdit_2, ui->ipEdit_3, ui->ipEdit_4, ui->portEdit, ui->bufferEdit,
                            ui->indexEdit})
        setDigitsOnly(edit);
}

MkWgtVtUdp::~MkWgtVtUdp()
{
    delete ui;
}

void MkWgtVtUdp::setSource(MkAbstractDataSource *source)
{
    MkWgtVtEdrAbstract::setSource(source);
    if (auto *udp = dynamic_cast<MkUdpSource *>(source)) {
        udpSource = udp;
        showSource();
        // isBound is set only for a UDP source and only after showSource has filled the fields;
        // forgetSource clears it together with the pointer.
        isBound = true;
    }
}

void MkWgtVtUdp::forgetSource(MkAbstractDataSource *source)
{
    MkWgtVtEdrAbstract::forgetSource(source);
    if (source && source == udpSource) {
        udpSource = nullptr;
        isBound = false;
    }
}

void MkWgtVtUdp::showSource()
{
    if (!udpSource)
        return;
    const QUrl shown = udpSource->getUrl();
    const QStringList parts = shown.host(QUrl::FullyDecoded).split(QLatin1Char('.'));
    const QList<QLineEdit *> ipEdits{ui->ipEdit, ui->ipEdit_2, ui->ipEdit_3, ui->ipEdit_4};
    // A dotted host of four parts fills one edit each; any other host blanks all four, so no
    // earlier address stays.
    for (int part = 0; part < ipEdits.size(); ++part)
        ipEdits.at(part)->setText(parts.size() == 4 ? parts.at(part) : QString());
    // QUrl::port() gives -1 for a URL without a port, which shows as "-1".
    ui->portEdit->setText(QString::number(shown.port()));
    ui->bufferEdit->setText(QString::number(udpSource->getCacheNum()));
    ui->separateEdit->setText(udpSource->getSeparate());
    ui->replyEdit->setText(udpSource->getReplyCmd());
    ui->cleanEdit->setText(udpSource->getClearCmd());
    ui->indexEdit->setText(QString::number(udpSource->getHomologNo()));
}

bool MkWgtVtUdp::apply()
{
    if (!isBound || !udpSource) {
        setErrorString(tr("No UDP source to bind"));
        return false;
    }
    const QStringList parts{ui->ipEdit->text(), ui->ipEdit_2->text(), ui->ipEdit_3->text(), ui->ipEdit_4->text()};
    // Every refusal returns before any setter runs, so a refused "ok" leaves the source unchanged.
    switch (MkPortFields::check(parts, ui->portEdit->text(), ui->indexEdit->text())) {
    case MkPortFields::Ip:
        setErrorString(tr("ip error"));
        return false;
    case MkPortFields::Port:
        setErrorString(tr("port error, please port index between 1024 and 65535"));
        return false;
    case MkPortFields::Index:
        setErrorString(tr("index error, please enter index greater than zero"));
        return false;
    case MkPortFields::None:
        break;
    }
    // An empty queue limit reads as 0 through toInt; only the address, port and index were checked
    // above.
    udpSource->setCacheNum(ui->bufferEdit->text().toInt());
    udpSource->setHomologNo(ui->indexEdit->text().toInt());
    udpSource->setSeparate(ui->separateEdit->text());
    udpSource->setReplyCmd(ui->replyEdit->text());
    udpSource->setClearCmd(ui->cleanEdit->text());
    url.setHost(MkPortFields::host(parts), QUrl::DecodedMode);
    url.setPort(ui->portEdit->text().toInt());
    udpSource->setUrl(url);
    const bool bound = udpSource->initUdp();
    setErrorString(udpSource->getErrorString());
    return bound;
}

void MkWgtVtUdp::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        return;
    }
    MkWgtVtEdrAbstract::changeEvent(event);
}
