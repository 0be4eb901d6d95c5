#ifndef MKWGTVTSERIALPORT_H
#define MKWGTVTSERIALPORT_H

#include "MkWgtVtEdrAbstract.h"

class MkSerialPortSource;

namespace Ui {
class MkWgtVtSerialPort;
}

// The page of a serial-port source: line settings (port, baud, data bits,
// stop bits, parity) and protocol settings (queue limit, separator, reply,
// clear command, field index). "ok" writes both and opens the port.
class MkWgtVtSerialPort : public MkWgtVtEdrAbstract
{
    Q_OBJECT

public:
    explicit MkWgtVtSerialPort(QWidget *parent = nullptr);
    ~MkWgtVtSerialPort() override;

    void setSource(MkAbstractDataSource *source) override;
    bool apply() override;
    void forgetSource(MkAbstractDataSource *source) override;
    void showSource();

protected:
    void changeEvent(QEvent *event) override;

private:
    Ui::MkWgtVtSerialPort *ui;
    MkSerialPortSource *serialSource = nullptr;
};

#endif // MKWGTVTSERIALPORT_H
