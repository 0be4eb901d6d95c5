#ifndef MKWIDGETLOG_H
#define MKWIDGETLOG_H

#include "MkLog.h"
#include "MkSingletonTemplate.h"

#include <QWidget>

namespace Ui {
class MkWidgetLog;
}

// The log window: the last of the log manager's sinks, one row per record
// (time, level, category, text), newest at the bottom, at most 1000 rows. Records
// arrive from the manager's thread and become rows in the GUI thread's event
// loop. It is modal over the main window; Close, Esc or closing only hide
// it, and the rows stay.
class MkWidgetLog : public QWidget, public MkLog, public MkSingletonTemplate<MkWidgetLog>
{
    Q_OBJECT
    friend class MkSingletonTemplate<MkWidgetLog>;

public:
    // Registers itself with the log manager as its window sink.
    explicit MkWidgetLog(QWidget *parent = nullptr);
    ~MkWidgetLog() override;

signals:
    void myMessageOutput(Msg msg) override;

private slots:
    void slotMessageOutput(Msg msg);

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    Ui::MkWidgetLog *ui;
    const int rowLimit = 1000;
    // Room around a message in its column.
    const int messageMargin = 16;
};

#endif // MKWIDGETLOG_H
