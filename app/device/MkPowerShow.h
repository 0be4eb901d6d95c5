#ifndef MKPOWERSHOW_H
#define MKPOWERSHOW_H

#include <QByteArray>
#include <QObject>
#include <QString>

class QSerialPort;

// Reads the panel battery's power from its device on a serial port: every
// readPower sends the query "Q?" and returns the value of the last reply,
// a decimal number between one leading and one trailing byte.
class MkPowerShow : public QObject
{
public:
    // The port opened by the next MkPowerShow; "com8" until set.
    static QString portName();
    static void setPortName(const QString &name);

    explicit MkPowerShow(QObject *parent = nullptr);
    ~MkPowerShow() override;

    // Sends a query; returns the value the device reported last (0 until
    // its first reply).
    int readPower();

    // The value of one read from the device: the decimal text between its
    // first and last byte, 0 when that is no number. False, with power
    // untouched, for a read of fewer than 2 bytes.
    static bool parseReply(const QByteArray &reply, int &power);

private:
    void readReply();

    int power;
    int lastLoggedPower;
    QSerialPort *port;
};

#endif // MKPOWERSHOW_H
