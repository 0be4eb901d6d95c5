#ifndef MKPSEUDOTERMINAL_H
#define MKPSEUDOTERMINAL_H

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QString>
#include <QThread>
#include <QtTest>

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

// A serial device for tests: a raw pseudo-terminal whose slave side the code
// under test opens by `name` while the test plays the device on the master.
//     MkPseudoTerminal device;
//     QVERIFY(device.isOpen());
//     source.setPortName(device.name);
//     device.write("\x02" "42\x03");
class MkPseudoTerminal
{
public:
    int master = -1;
    int slave = -1;
    QString name;

    MkPseudoTerminal()
    {
        char path[128] = {};
        if (openpty(&master, &slave, path, nullptr, nullptr) != 0)
            return;
        termios raw;
        tcgetattr(master, &raw);
        cfmakeraw(&raw);
        tcsetattr(master, TCSANOW, &raw);
        fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
        name = QString::fromLocal8Bit(path);
    }
    ~MkPseudoTerminal() { hangUp(); }

    // The device goes away, as an unplugged adapter does.
    void hangUp()
    {
        if (master >= 0)
            ::close(master);
        if (slave >= 0)
            ::close(slave);
        master = slave = -1;
    }
    MkPseudoTerminal(const MkPseudoTerminal &) = delete;
    MkPseudoTerminal &operator=(const MkPseudoTerminal &) = delete;

    bool isOpen() const { return !name.isEmpty(); }

    // What the device sends.
    void write(const QByteArray &bytes) const
    {
        QCOMPARE(int(::write(master, bytes.constData(), size_t(bytes.size()))), bytes.size());
    }

    // What the code under test wrote to the device, read while the event
    // loop runs, until `count` bytes or the timeout.
    QByteArray read(int count, int timeoutMs = 3000) const
    {
        QByteArray bytes;
        QElapsedTimer timer;
        timer.start();
        while (bytes.size() < count && timer.elapsed() < timeoutMs) {
            QCoreApplication::processEvents();
            char buffer[256];
            const ssize_t n = ::read(master, buffer, sizeof buffer);
            if (n > 0)
                bytes.append(buffer, int(n));
            else
                QThread::msleep(5);
        }
        return bytes;
    }
};

#endif // MKPSEUDOTERMINAL_H
