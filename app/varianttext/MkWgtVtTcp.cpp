/*
 * Binds a TCP source and edits it through two MkWgtVtNetPort forms, the client on the first tab
 * and the server on the second. showSource fills both forms with the same values and opens the tab
 * of the source's mode. apply reads only the visible tab's form, writes its values and mode into
 * the source, and calls init.
 */
#include "MkWgtVtTcp.h"
#include "ui_MkWgtVtTcp.h"

#include "MkLogging.h"
#include "MkTcpSource.h"

#include <QEvent>
#include <QUrl>

MK_LOGGING_CATEGORY(MkWgtVtTcp)

MkWgtVtTcp::MkWgtVtTcp(QWidget *parent)
    : MkWgtVtEdrAbstract(parent)
    , ui(new Ui::MkWgtVtTcp)
{
    ui->setupUi(this);
    // A page with no source bound opens on the client tab.
    ui->tabWidget->setCurrentIndex(0);
}

MkWgtVtTcp::~MkWgtVtTcp()
{
    delete ui;
}

void MkWgtVtTcp::setSource(MkAbstractDataSource *source)
{
    MkWgtVtEdrAbstract::setSource(source);
    if (auto *tcp = dynamic_cast<MkTcpSource *>(source)) {
        tcpSource = tcp;
        showSource();
    }
}

void MkWgtVtTcp::forgetSource(MkAbstractDataSource *source)
{
    MkWgtVtEdrAbstract::forgetSource(source);
    if (source && source == tcpSource)
        tcpSource = nullptr;
}

void MkWgtVtTcp::showSource()
{
    if (!tcpSource)
        return;
    ui->tabWidget->setCurrentIndex(tcpSource->getTcpType() == MkTcpSource::Server ? 1 : 0);
    // Both tabs get the source's values, so switching mode before "ok" starts from the current
    // settings.
    for (MkWgtVtNetPort *form : {ui->tab, ui->tab_2})
        form->setPortParam(tcpSource->getUrl(), tcpSource->getCacheNum(), tcpSource->getSeparate(),
                           tcpSource->getReplyCmd(), tcpSource->getClearCmd(), tcpSource->getHomologNo());
}

bool MkWgtVtTcp::apply()
{
    if (!tcpSource) {
        setErrorString(tr("No TCP source to connect"));
        return false;
    }
    // The mode comes from which tab is showing, not from the source's current type.
    const bool server = ui->tabWidget->currentWidget() == ui->tab_2;
    MkWgtVtNetPort *form = server ? ui->tab_2 : ui->tab;
    QUrl url;
    int buffer = 0;
    int index = 0;
    QString separate;
    QString reply;
    QString clean;
    // A refused field returns with the form's message before any setter runs, so the source stays
    // as it was.
    if (!form->getPortParam(url, buffer, separate, reply, clean, index)) {
        setErrorString(form->errorString());
        return false;
    }
    tcpSource->setUrl(url);
    tcpSource->setCacheNum(buffer);
    tcpSource->setSeparate(separate);
    tcpSource->setReplyCmd(reply);
    tcpSource->setClearCmd(clean);
    tcpSource->setHomologNo(index);
    tcpSource->setTcpType(server ? MkTcpSource::Server : MkTcpSource::Client);
    const bool connected = tcpSource->init();
    setErrorString(tcpSource->getErrorString());
    return connected;
}

void MkWgtVtTcp::on_tabWidget_currentChanged(int)
{
}

void MkWgtVtTcp::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        return;
    }
    MkWgtVtEdrAbstract::changeEvent(event);
}
