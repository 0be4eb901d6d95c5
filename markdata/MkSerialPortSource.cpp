/*
 * A data source that reads frames from a serial port, grouped in a process-wide registry keyed by
 * port name, so sources naming the same port share one group. The setters for cache size,
 * separator and commands apply to every source in the group. Bytes arriving on the open port go
 * through readData into the base class's slicing, and replies go back out on the same port. A
 * resource or read error drops the port, and a timer then tries to reopen it while the source is
 * still reading. save and load persist the line settings together with every port name the source
 * has used.
 */
#include "MkSerialPortSource.h"

#include "MkDataStreamUtil.h"
#include "MkDeviceRegistry.h"
#include "MkLogging.h"
#include "MkTextEncoding.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSerialPort>
#include <QSerialPortInfo>
#include <QTimer>

MK_LOGGING_CATEGORY(MkSerialPortSource)

namespace {
MkDeviceRegistry<QString> &s_spSources()
{
    // Never deleted, so the registry lasts until the process ends. The callback it is built with
    // runs initSerialPort on the source it is given.
    static auto *registry = new MkDeviceRegistry<QString>(
        [](MkIOSource *source) { static_cast<MkSerialPortSource *>(source)->initSerialPort(); });
    return *registry;
}

// A port name from a document opens only when the platform lists it or it is
// a pseudo-terminal, also through a link (as /dev/serial/by-id/... names a
// port).
bool isKnownPort(const QString &name)
{
    if (name.isEmpty())
        return false;
    static const QRegularExpression pseudoTerminal(QStringLiteral("^/dev/pts/[0-9]+$"));
    // Empty when the name does not exist. Otherwise it is the resolved path, so a link such as
    // /dev/serial/by-id/x that leads to /dev/ttyUSB0 can match the system location below.
    const QString target = QFileInfo(name).canonicalFilePath();
    if (pseudoTerminal.match(name).hasMatch() || (!target.isEmpty() && pseudoTerminal.match(target).hasMatch()))
        return true;
    const QList<QSerialPortInfo> ports = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo &port : ports) {
        if (port.portName() == name || port.systemLocation() == name || port.systemLocation() == target)
            return true;
    }
    return false;
}

// How often a port that went away is tried again while its source reads it.
constexpr int kReopenIntervalMs = 2000;

QString openFailure(const QString &name)
{
    return QCoreApplication::translate("MkSerialPortSource", "Open fail ") + name;
}
} // namespace

// All five fields count; load and setSettings close the port only when these differ.
bool MkSerialPortSource::Settings::operator==(const Settings &other) const
{
    return portName == other.portName && baudRate == other.baudRate && parity == other.parity
           && dataBits == other.dataBits && stopBits == other.stopBits;
}

bool MkSerialPortSource::Settings::operator!=(const Settings &other) const
{
    return !(*this == other);
}

MkSerialPortSource::MkSerialPortSource() = default;

MkSerialPortSource::MkSerialPortSource(const Settings &settings)
    : m_settings(settings)
{
}

MkSerialPortSource::MkSerialPortSource(const MkSerialPortSource &other)
    : MkIOSource(other)
    , m_settings(other.m_settings)
    , m_usedPortNames(other.m_usedPortNames)
{
    // Joins the registry group of the copied port name. The port handle and reopen timer are not
    // copied, so the copy starts with neither.
    initSerialPort();
}

MkSerialPortSource::~MkSerialPortSource()
{
    closeSerialPort();
    // closeSerialPort has already stopped the timer, so it cannot fire during deletion.
    delete m_reopenTimer;
}

MkAbstractDataSource *MkSerialPortSource::clone()
{
    return new MkSerialPortSource(*this);
}

void MkSerialPortSource::save(QDataStream &stream) const
{
    MkIOSource::save(stream);
    // The order must match load: base record, port name, four settings as qint32, then the count
    // and the used names.
    stream << m_settings.portName << qint32(m_settings.baudRate) << qint32(m_settings.parity)
           << qint32(m_settings.dataBits) << qint32(m_settings.stopBits)
           << qint32(m_usedPortNames.size());
    for (const QString &name : m_usedPortNames)
        stream << name;
}

bool MkSerialPortSource::load(QDataStream &stream)
{
    IoRecord record;
    Settings settings;
    qint32 baudRate = 0;
    qint32 parity = 0;
    qint32 dataBits = 0;
    qint32 stopBits = 0;
    QStringList used;
    // Everything is read into locals first, so a stream that fails returns before anything in this
    // source changes.
    if (!readIoRecord(stream, record))
        return false;
    stream >> settings.portName >> baudRate >> parity >> dataBits >> stopBits;
    if (stream.status() != QDataStream::Ok || !MkDataStreamUtil::readStringList(stream, used))
        return false;
    settings.baudRate = baudRate;
    settings.parity = parity;
    settings.dataBits = dataBits;
    settings.stopBits = stopBits;

    applyIoRecord(record);
    // An open port is closed only when a line setting or the name changed; otherwise it stays open
    // across the load.
    if (settings != m_settings) {
        closeSerialPort();
        m_settings = settings;
    }
    m_usedPortNames = used;
    attachLoaded();
    return true;
}

const QString &MkSerialPortSource::update()
{
    takeValue();
    return m_text;
}

const QString &MkSerialPortSource::getNext()
{
    return peekValue();
}

QString MkSerialPortSource::getType() const
{
    return QStringLiteral("SerialPort");
}

const QString &MkSerialPortSource::getRule()
{
    m_rule = m_settings.portName;
    return m_rule;
}

void MkSerialPortSource::setCacheNum(int cacheNum)
{
    // The qualified call runs the base implementation on each member. An unqualified call would
    // dispatch back into this override and walk the group again for every member.
    for (MkIOSource *source : s_spSources().group(this))
        source->MkIOSource::setCacheNum(cacheNum);
}

void MkSerialPortSource::setSeparate(const QString &separate)
{
    for (MkIOSource *source : s_spSources().group(this))
        source->MkIOSource::setSeparate(separate);
}

void MkSerialPortSource::setReplyCmd(const QString &replyCmd)
{
    for (MkIOSource *source : s_spSources().group(this))
        source->MkIOSource::setReplyCmd(replyCmd);
}

void MkSerialPortSource::setClearCmd(const QString &clearCmd)
{
    for (MkIOSource *source : s_spSources().group(this))
        source->MkIOSource::setClearCmd(clearCmd);
}

bool MkSerialPortSource::isOpen() const
{
    // True only for a source that holds an open port handle of its own.
    return m_port && m_port->isOpen();
}

void MkSerialPortSource::removeSource()
{
    // Leaves the group without closing any port this source holds.
    s_spSources().detach(this);
}

bool MkSerialPortSource::attachDevice()
{
    return initSerialPort();
}

void MkSerialPortSource::detachDevice()
{
    closeSerialPort();
}

void MkSerialPortSource::insertData(QVector<QString> fields)
{
    queueFields(s_spSources().group(this), fields);
}

QList<MkIOSource *> MkSerialPortSource::sharing()
{
    return s_spSources().group(this);
}

void MkSerialPortSource::cleanUp()
{
    qCInfo(lcMk) << "Clean up " + m_settings.portName;
    clearQueues(s_spSources().group(this));
}

MkSerialPortSource::Settings &MkSerialPortSource::getSettings()
{
    return m_settings;
}

void MkSerialPortSource::setSettings(const Settings &settings)
{
    if (settings == m_settings)
        return;
    closeSerialPort();
    m_settings = settings;
    initSerialPort();
}

bool MkSerialPortSource::initSerialPort()
{
    // Each name is recorded once, in the order it was first used, and save persists this list.
    if (!m_usedPortNames.contains(m_settings.portName))
        m_usedPortNames.append(m_settings.portName);
    return s_spSources().attach(
        this, m_settings.portName, [](MkSerialPortSource *source) { source->dropPort(); },
        [](MkSerialPortSource *source) { return source->openPort(); });
}

bool MkSerialPortSource::openPort(bool quiet)
{
    const QString name = m_settings.portName;
    // The log line stays untranslated; the error string shown to the user uses the translated
    // text.
    const QString failure = QStringLiteral("Open fail ") + name;
    auto *port = new QSerialPort;
    port->setPortName(name);
    // A name that is neither listed by the platform nor a pseudo-terminal fails before any attempt
    // to open it.
    if (!isKnownPort(name) || !port->open(QIODevice::ReadWrite)) {
        delete port;
        if (!quiet)
            qCInfo(lcMk) << failure;
        m_errorString = openFailure(name);
        return false;
    }
    m_port = port;
    // What the source has not read stays in the system.
    m_port->setReadBufferSize(readBufferBytes);
    m_port->setBaudRate(m_settings.baudRate, QSerialPort::AllDirections);
    m_port->setParity(QSerialPort::Parity(m_settings.parity));
    m_port->setDataBits(QSerialPort::DataBits(m_settings.dataBits));
    m_port->setStopBits(QSerialPort::StopBits(m_settings.stopBits));
    // Both connections use the port as their context, so they end when the port is deleted. Only
    // resource and read errors count as losing the port.
    QObject::connect(m_port, &QSerialPort::readyRead, m_port, [this] { readData(); });
    QObject::connect(m_port, &QSerialPort::errorOccurred, m_port, [this](QSerialPort::SerialPortError error) {
        if (error == QSerialPort::ResourceError || error == QSerialPort::ReadError)
            portLost();
    });
    // A fresh port starts with no partial frame and no slice pending from the previous one.
    m_cutter.reset();
    m_sliceDue = false;
    m_errorString.clear();
    qCInfo(lcMk) << "init SerialPort " + name + " ..";
    return true;
}

void MkSerialPortSource::portLost()
{
    if (!m_port)
        return;
    // Unplugged or hung up: a port left open would wake the event loop for
    // ever. Closed at once, and opened again while the source reads it.
    qCWarning(lcMk) << "serial port" << m_settings.portName << "lost:" << m_port->errorString();
    dropPort();
    m_errorString = openFailure(m_settings.portName);
    // Created on first loss with itself as the context of its connection. Later losses restart the
    // same timer.
    if (!m_reopenTimer) {
        m_reopenTimer = new QTimer;
        m_reopenTimer->setInterval(kReopenIntervalMs);
        QObject::connect(m_reopenTimer, &QTimer::timeout, m_reopenTimer, [this] { reopenPort(); });
    }
    m_reopenTimer->start();
}

void MkSerialPortSource::reopenPort()
{
    // Another source opened the port meanwhile, or this one left it.
    if (!m_isReadData || m_port) {
        m_reopenTimer->stop();
        return;
    }
    // Quiet, so a port that stays away does not log every two seconds.
    if (openPort(true)) {
        m_reopenTimer->stop();
        qCInfo(lcMk) << "serial port" << m_settings.portName << "back";
    }
}

void MkSerialPortSource::dropPort()
{
    if (!m_port)
        return;
    qCInfo(lcMk) << "Close SerialPort " + m_settings.portName;
    QSerialPort *port = m_port;
    // Cleared before closing, so isOpen and the reply callback already see the port as gone.
    m_port = nullptr;
    m_sliceDue = false;
    port->disconnect();
    port->close();
    // Deleted later rather than now, because this can run inside the port's own errorOccurred
    // handler through portLost.
    port->deleteLater();
}

void MkSerialPortSource::closeSerialPort()
{
    // Stopped first, so the timer cannot reopen a port that is being closed on purpose.
    if (m_reopenTimer)
        m_reopenTimer->stop();
    dropPort();
    s_spSources().detach(this);
}

QStringList MkSerialPortSource::getUsedPortNames() const
{
    return m_usedPortNames;
}

QStringList MkSerialPortSource::getAllSerialPortName()
{
    QStringList names;
    const QList<QSerialPortInfo> ports = QSerialPortInfo::availablePorts();
    // Short port names, not system locations; isKnownPort accepts either.
    for (const QSerialPortInfo &port : ports)
        names.append(port.portName());
    return names;
}

void MkSerialPortSource::readData()
{
    QSerialPort *port = m_port;
    // The port is captured as it was at the signal. The base compares it with the current m_port
    // through the second argument.
    readOwnConnection(port, [this] { return m_port; }, [this, port] {
        return receiveSlice(port, m_cutter, m_settings.portName, [this](const QByteArray &reply) {
            // The port may have been dropped while the frame was handled; the reply is then not
            // sent and false is returned.
            if (!isOpen())
                return false;
            writeReply(m_port, reply);
            return true;
        });
    });
}
