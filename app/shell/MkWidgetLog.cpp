#include "MkWidgetLog.h"
#include "ui_MkWidgetLog.h"

#include "MkLogMag.h"

#include <QCloseEvent>
#include <QKeyEvent>

MkWidgetLog::MkWidgetLog(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::MkWidgetLog)
{
    Msg::registerMetaType();
    ui->setupUi(this);
    // Over the main window until Close or Esc: the panel has no window manager to close it.
    setWindowModality(Qt::ApplicationModal);
    // Wide enough for the level and a category name such as "Z540.LogMkSettingsManager".
    ui->treeWidget->setColumnWidth(0, 90);
    ui->treeWidget->setColumnWidth(1, 270);
    // Queued even from the GUI thread: a row is added by the event loop, never while a message is written.
    connect(this, &MkWidgetLog::myMessageOutput, this, &MkWidgetLog::slotMessageOutput, Qt::QueuedConnection);
    MkLogMag::setWindowSink(this);
}

MkWidgetLog::~MkWidgetLog()
{
    MkLogMag::clearWindowSink(this);
    ui->treeWidget->clear();
    delete ui;
}

void MkWidgetLog::slotMessageOutput(Msg msg)
{
    auto *row = new QTreeWidgetItem(QStringList{QString::fromLatin1(levelName(msg.type)),
                                                QString::fromUtf8(msg.category), msg.msg});
    ui->treeWidget->addTopLevelItem(row);
    if (ui->treeWidget->topLevelItemCount() > rowLimit)
        delete ui->treeWidget->takeTopLevelItem(0);
}

void MkWidgetLog::closeEvent(QCloseEvent *event)
{
    hide();
    QWidget::closeEvent(event);
}

void MkWidgetLog::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void MkWidgetLog::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    QWidget::changeEvent(event);
}
