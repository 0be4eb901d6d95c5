#ifndef MKSERIALPORTSOURCE_H
#define MKSERIALPORTSOURCE_H

#include "MkIOSource.h"

#include <QPointer>
#include <QStringList>

class QSerialPort;
class QTimer;

// A device source reading frames from a serial port. Sources naming the same
// port share it. A port that goes away is closed at once and opened again
// every two seconds while a source reads it; its error text says so.
class MKMARKDATAMANAGER_EXPORT MkSerialPortSource : public MkIOSource
{
public:
    // Line settings; parity, data bits and stop bits are QSerialPort values.
    struct MKMARKDATAMANAGER_EXPORT Settings
    {
        QString portName;
        int baudRate = 19200;
        int parity = 0;
        int dataBits = 8;
        int stopBits = 1;

        bool operator==(const Settings &other) const;
        bool operator!=(const Settings &other) const;
    };

    MkSerialPortSource();
    explicit MkSerialPortSource(const Settings &settings);
    // A copy shares the port of the source it copies.
    MkSerialPortSource(const MkSerialPortSource &other);
    ~MkSerialPortSource() override;

    MkAbstractDataSource *clone() override;
    void save(QDataStream &stream) const override;
    bool load(QDataStream &stream) override;
    const QString &update() override;
    const QString &getNext() override;
    QString getType() const override;
    const QString &getRule() override;
    void setCacheNum(int cacheNum) override;
    void setSeparate(const QString &separate) override;
    void setReplyCmd(const QString &replyCmd) override;
    void setClearCmd(const QString &clearCmd) override;
    bool isOpen() const override;
    void removeSource() override;
    bool attachDevice() override;
    void detachDevice() override;
    void insertData(QVector<QString> fields) override;
    QList<MkIOSource *> sharing() override;
    void cleanUp() override;

    // Changes take effect the next time the port is opened.
    Settings &getSettings();
    // Reopens the port with settings that differ from the current ones.
    void setSettings(const Settings &settings);
    bool initSerialPort();
    void closeSerialPort();
    QStringList getUsedPortNames() const;

    static QStringList getAllSerialPortName();

private:
    // Quiet: no log line on failure (tries while the port is away).
    bool openPort(bool quiet = false);
    void portLost();
    void reopenPort();
    void dropPort();
    void readData();

    Settings m_settings;
    QSerialPort *m_port = nullptr;
    // Runs while the port of a reading source is away.
    QTimer *m_reopenTimer = nullptr;
    QStringList m_usedPortNames;
};

#endif // MKSERIALPORTSOURCE_H
