#ifndef MKWGTVTTCP_H
#define MKWGTVTTCP_H

#include "MkWgtVtEdrAbstract.h"

class MkTcpSource;

namespace Ui {
class MkWgtVtTcp;
}

// The page of a TCP source: a client tab and a server tab with the same
// fields. "ok" writes the showing tab's values and mode into the source and
// connects or listens.
class MkWgtVtTcp : public MkWgtVtEdrAbstract
{
    Q_OBJECT

public:
    explicit MkWgtVtTcp(QWidget *parent = nullptr);
    ~MkWgtVtTcp() override;

    void setSource(MkAbstractDataSource *source) override;
    bool apply() override;
    void forgetSource(MkAbstractDataSource *source) override;
    // Fills both tabs from the bound source.
    void showSource();

private slots:
    void on_tabWidget_currentChanged(int index);

protected:
    void changeEvent(QEvent *event) override;

private:
    Ui::MkWgtVtTcp *ui;
    MkTcpSource *tcpSource = nullptr;
};

#endif // MKWGTVTTCP_H
