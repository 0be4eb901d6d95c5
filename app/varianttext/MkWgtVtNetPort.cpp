/*
 * A form for a network source's connection and protocol fields, which holds no source itself; the
 * page that embeds it reads and writes the source. setPortParam spreads a URL and the settings
 * into the edits. getPortParam checks the address parts, port and index through MkPortFields. Only
 * when all three pass does it write the values into its out-parameters; otherwise it leaves a
 * translated message for errorString.
 */
#include "MkWgtVtNetPort.h"
#include "ui_MkWgtVtNetPort.h"

#include "MkIntValidator.h"
#include "MkLogging.h"
#include "MkPortFields.h"

#include <QEvent>
#include <QUrl>

MK_LOGGING_CATEGORY(MkWgtVtNetPort)

MkWgtVtNetPort::MkWgtVtNetPort(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::MkWgtVtNetPort)
{
    ui->setupUi(this);
    // Each field gets its range here: octets 0 to 255, port 0 to 65535, queue limit 0 to 999999
    // and field index 1 to 999999.
    for (QLineEdit *edit : {ui->ipEdit, ui->ipEdit_2, ui->ipEdit_3, ui->ipEdit_4})
        setIntValidator(edit, 0, 255, this);
    setIntValidator(ui->portEdit, 0, 65535, this);
    setIntValidator(ui->bufferEdit, 0, 999999, this);
    setIntValidator(ui->indexEdit, 1, 999999, this);
    for (QLineEdit *edit : {ui->ipEdit, ui->ipEdit_2, ui->ipEdit_3, ui->ipEdit_4, ui->portEdit, ui->bufferEdit,
                            ui->indexEdit})
        setDigitsOnly(edit);
}

MkWgtVtNetPort::~MkWgtVtNetPort()
{
    delete ui;
}

void MkWgtVtNetPort::setPortParam(const QUrl &url, const int &buffer, const QString &separate, const QString &reply,
                                  const QString &clean, const int &index)
{
    // A dotted host of four parts puts one part in each octet edit, in order.
    const QStringList parts = url.host(QUrl::FullyDecoded).split(QLatin1Char('.'));
    const QList<QLineEdit *> ipEdits{ui->ipEdit, ui->ipEdit_2, ui->ipEdit_3, ui->ipEdit_4};
    // A host that is not four parts cannot be shown: no stale address stays.
    for (int part = 0; part < ipEdits.size(); ++part)
        ipEdits.at(part)->setText(parts.size() == 4 ? parts.at(part) : QString());
    // QUrl::port() is -1 when the URL has no port, so that case shows "-1".
    ui->portEdit->setText(QString::number(url.port()));
    ui->bufferEdit->setText(QString::number(buffer));
    ui->indexEdit->setText(QString::number(index));
    ui->separateEdit->setText(separate);
    ui->replyEdit->setText(reply);
    ui->cleanEdit->setText(clean);
}

bool MkWgtVtNetPort::getPortParam(QUrl &url, int &buffer, QString &separate, QString &reply, QString &clean,
                                  int &index)
{
    const QStringList parts{ui->ipEdit->text(), ui->ipEdit_2->text(), ui->ipEdit_3->text(), ui->ipEdit_4->text()};
    // Only the address parts, port and index are checked; an empty queue limit later reads as 0
    // through toInt.
    switch (MkPortFields::check(parts, ui->portEdit->text(), ui->indexEdit->text())) {
    case MkPortFields::Ip:
        error = tr("ip error");
        return false;
    case MkPortFields::Port:
        error = tr("port error, please port index between 1024 and 65535");
        return false;
    case MkPortFields::Index:
        error = tr("index error, please enter index greater than zero");
        return false;
    case MkPortFields::None:
        break;
    }
    url.setHost(MkPortFields::host(parts), QUrl::DecodedMode);
    url.setPort(ui->portEdit->text().toInt());
    buffer = ui->bufferEdit->text().toInt();
    index = ui->indexEdit->text().toInt();
    separate = ui->separateEdit->text();
    reply = ui->replyEdit->text();
    clean = ui->cleanEdit->text();
    return true;
}

QString MkWgtVtNetPort::errorString() const
{
    return error;
}

void MkWgtVtNetPort::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        return;
    }
    QWidget::changeEvent(event);
}
