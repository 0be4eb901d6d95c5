#ifndef MKWIDGETLOG_H
#define MKWIDGETLOG_H

#include "MkLog.h"
#include "MkSingletonTemplate.h"

#include <QList>
#include <QMutex>
#include <QWidget>

namespace Ui {
class MkWidgetLog;
}

// The log window: the last of the log manager's sinks, one row per record
// (time, level, category, text), newest at the bottom, at most 1000 rows.
// Records arrive from the manager's thread and wait; the GUI thread's event
// loop adds those waiting as rows in one batch, with at most one update
// queued at a time, so a burst of records costs one repaint, not one event
// each. It is modal over the main window; Close, Esc or closing only hide
// it, and the rows stay.
class MkWidgetLog : public QWidget, public MkLog, public MkSingletonTemplate<MkWidgetLog>
{
    Q_OBJECT
    friend class MkSingletonTemplate<MkWidgetLog>;

public:
    // Registers itself with the log manager as its window sink.
    explicit MkWidgetLog(QWidget *parent = nullptr);
    ~MkWidgetLog() override;

    // The sink, for any thread: the record waits for the next batch; it
    // becomes a row when the GUI thread's event loop next runs, never during
    // this call.
    void myMessageOutput(Msg msg) override;

private slots:
    // Adds the records waiting as rows.
    void slotAddRows();

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    Ui::MkWidgetLog *ui;
    const int rowLimit = 1000;
    QMutex waitingMutex;
    // At most rowLimit: older ones would give way at once.
    QList<Msg> waiting;
    bool updateQueued = false;
    // Room around a message in its column.
    const int messageMargin = 16;
};

#endif // MKWIDGETLOG_H
