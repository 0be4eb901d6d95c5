#ifndef MKWGTVTUDP_H
#define MKWGTVTUDP_H

#include "MkWgtVtEdrAbstract.h"

#include <QUrl>

class MkUdpSource;

namespace Ui {
class MkWgtVtUdp;
}

// The page of a UDP source: local address and port, queue limit,
// separator, reply, clear command and field index. "ok" writes them into
// the source and binds its socket.
class MkWgtVtUdp : public MkWgtVtEdrAbstract
{
    Q_OBJECT

public:
    explicit MkWgtVtUdp(QWidget *parent = nullptr);
    ~MkWgtVtUdp() override;

    void setSource(MkAbstractDataSource *source) override;
    bool apply() override;
    void forgetSource(MkAbstractDataSource *source) override;
    void showSource();

protected:
    void changeEvent(QEvent *event) override;

private:
    Ui::MkWgtVtUdp *ui;
    MkUdpSource *udpSource = nullptr;
    QUrl url;
    bool isBound = false;
};

#endif // MKWGTVTUDP_H
