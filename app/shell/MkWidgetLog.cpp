#include "MkWidgetLog.h"
#include "ui_MkWidgetLog.h"

#include "MkLogMag.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>

MkWidgetLog::MkWidgetLog(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::MkWidgetLog)
{
    Msg::registerMetaType();
    ui->setupUi(this);
    // Over the main window until Close or Esc: the panel has no window manager to close it.
    setWindowModality(Qt::ApplicationModal);
    // Wide enough for the time, the level and a category name such as "Z540.LogMkSettingsManager".
    const QFontMetrics metrics = ui->treeWidget->fontMetrics();
    ui->treeWidget->setColumnWidth(0, metrics.horizontalAdvance(QStringLiteral("0000-00-00 00:00:00.000")) + 16);
    ui->treeWidget->setColumnWidth(1, 90);
    ui->treeWidget->setColumnWidth(2, 270);
    // The message column grows to the longest message, and the rows scroll sideways.
    ui->treeWidget->header()->setStretchLastSection(false);
    ui->treeWidget->setColumnWidth(3, 400);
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
    auto *row = new QTreeWidgetItem(QStringList{timeText(msg.time), QString::fromLatin1(levelName(msg.type)),
                                                QString::fromUtf8(msg.category), msg.msg});
    ui->treeWidget->addTopLevelItem(row);
    const int width = ui->treeWidget->fontMetrics().horizontalAdvance(msg.msg) + messageMargin;
    if (width > ui->treeWidget->columnWidth(3))
        ui->treeWidget->setColumnWidth(3, width);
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
