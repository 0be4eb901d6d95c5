#include "MkWidgetLog.h"
#include "ui_MkWidgetLog.h"

#include "MkLogMag.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMutexLocker>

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
    MkLogMag::setWindowSink(this);
}

MkWidgetLog::~MkWidgetLog()
{
    MkLogMag::clearWindowSink(this);
    ui->treeWidget->clear();
    delete ui;
}

void MkWidgetLog::myMessageOutput(Msg msg)
{
    QMutexLocker locker(&waitingMutex);
    waiting.append(msg);
    if (waiting.size() > rowLimit)
        waiting.removeFirst();
    if (updateQueued)
        return;
    updateQueued = true;
    // Queued even from the GUI thread: rows are added by the event loop,
    // never while a message is written.
    QMetaObject::invokeMethod(this, &MkWidgetLog::slotAddRows, Qt::QueuedConnection);
}

void MkWidgetLog::slotAddRows()
{
    QList<Msg> records;
    {
        QMutexLocker locker(&waitingMutex);
        records.swap(waiting);
        updateQueued = false;
    }
    if (records.isEmpty())
        return;

    QTreeWidget *tree = ui->treeWidget;
    const QFontMetrics metrics = tree->fontMetrics();
    QList<QTreeWidgetItem *> rows;
    rows.reserve(records.size());
    int width = tree->columnWidth(3);
    for (const Msg &msg : qAsConst(records)) {
        rows.append(new QTreeWidgetItem(QStringList{timeText(msg.time), QString::fromLatin1(levelName(msg.type)),
                                                    QString::fromUtf8(msg.category), msg.msg}));
        width = qMax(width, metrics.horizontalAdvance(msg.msg) + messageMargin);
    }
    const int surplus = tree->topLevelItemCount() + rows.size() - rowLimit;
    if (surplus >= tree->topLevelItemCount())
        tree->clear();
    else
        tree->model()->removeRows(0, qMax(0, surplus));
    tree->addTopLevelItems(rows);
    if (width > tree->columnWidth(3))
        tree->setColumnWidth(3, width);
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
