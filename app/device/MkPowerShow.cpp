/*
 * Opens the configured serial port once, at construction. If that fails, the failure is logged and
 * nothing is connected, so power stays 0. If it succeeds, the port is set to 115200 baud, 8 data
 * bits, no parity, one stop bit. readPower writes a query and returns the cached value; readReply
 * updates that value later through parseReply and logs it only when it changes.
 */
#include "MkPowerShow.h"

#include "MkLogging.h"

#include <QSerialPort>

MK_LOGGING_CATEGORY(MkPowerShow)

namespace {
QString &configuredPortName()
{
    // A function-local static shared by every instance; setPortName changes it only for ports
    // opened afterwards.
    static QString name = QStringLiteral("com8");
    return name;
}
}

QString MkPowerShow::portName()
{
    return configuredPortName();
}

void MkPowerShow::setPortName(const QString &name)
{
    configuredPortName() = name;
}

MkPowerShow::MkPowerShow(QObject *parent)
    : QObject(parent)
    , power(0)
    , lastLoggedPower(0)
    , port(new QSerialPort)
{
    if (port->isOpen()) {
        port->clear(QSerialPort::AllDirections);
        port->close();
    }
    port->setPortName(portName());
    if (!port->open(QIODevice::ReadWrite)) {
        qCInfo(lcMk).noquote() << "-------power Open fail " << port->portName() << port->errorString();
        return;
    }
    port->setBaudRate(QSerialPort::Baud115200, QSerialPort::AllDirections);
    port->setDataBits(QSerialPort::Data8);
    port->setStopBits(QSerialPort::OneStop);
    port->setParity(QSerialPort::NoParity);
    // From here on, power changes only when the device answers.
    connect(port, &QSerialPort::readyRead, this, &MkPowerShow::readReply);
}

MkPowerShow::~MkPowerShow()
{
    if (port->isOpen())
        port->close();
    delete port;
}

int MkPowerShow::readPower()
{
    if (port->isOpen())
        port->write("Q?", 2);
    return power;
}

bool MkPowerShow::parseReply(const QByteArray &reply, int &power)
{
    if (reply.size() < 2)
        return false;
    // e.g. "#57\r" has size 4, mid(1, 2) gives "57", which parses to 57; text that is no number
    // parses to 0.
    power = reply.mid(1, reply.size() - 2).toInt(nullptr, 10);
    return true;
}

void MkPowerShow::readReply()
{
    // Each readAll is parsed as one reply, whatever bytes it gathered.
    if (!parseReply(port->readAll(), power))
        return;
    if (power != lastLoggedPower) {
        lastLoggedPower = power;
        qCInfo(lcMk) << "power:::" << power;
    }
}
