/*
 * Wraps one inner TCP client or listener behind a single source whose kind can change. Settings
 * set on the facade are kept on it and forwarded to the inner. init creates or recreates the inner
 * from m_tcpType and pushes those settings into it. Reads pass through to the inner and fall back
 * to the facade's own values before one exists. load chooses the inner's class from the stored
 * type name, reads its record, attaches it and copies its settings back.
 */
#include "MkTcpSource.h"

#include "MkLogging.h"
#include "MkRecordsOnlyScope.h"
#include "MkTcpClientSource.h"
#include "MkTcpServerSource.h"

#include <QDataStream>

MK_LOGGING_CATEGORY(MkTcpSource)

MkTcpSource::MkTcpSource() = default;

MkTcpSource::MkTcpSource(const MkTcpSource &other)
    : MkNetWorkSource(other)
    , m_inner(other.m_inner ? static_cast<MkNetWorkSource *>(other.m_inner->clone()) : nullptr)
    , m_tcpType(other.m_tcpType)
    , m_typeChanged(other.m_typeChanged)
    , m_storedType(other.m_storedType)
{
}

MkTcpSource::~MkTcpSource()
{
    delete m_inner;
}

MkTcpSource *MkTcpSource::forStoredType(const QString &typeName)
{
    // The name given here decides, in load, whether a client, a listener or no inner is built.
    if (typeName != QLatin1String("TcpClient") && typeName != QLatin1String("TcpServer")
        && typeName != QLatin1String("Tcp"))
        return nullptr;
    auto *source = new MkTcpSource;
    source->m_storedType = typeName;
    return source;
}

bool MkTcpSource::saveAsFacade(QDataStream &stream, const MkAbstractDataSource &source)
{
    // The tag and record follow the layout save writes for a facade holding that inner, so load
    // reads either form the same way.
    if (dynamic_cast<const MkTcpClientSource *>(&source))
        stream << qint32(Client);
    else if (dynamic_cast<const MkTcpServerSource *>(&source))
        stream << qint32(Server);
    else
        return false;
    source.save(stream);
    return true;
}

MkNetWorkSource *MkTcpSource::createInner(TcpType type)
{
    // Any type but Client gives a listener.
    if (type == Client)
        return new MkTcpClientSource;
    return new MkTcpServerSource;
}

MkAbstractDataSource *MkTcpSource::clone()
{
    return new MkTcpSource(*this);
}

void MkTcpSource::save(QDataStream &stream) const
{
    stream << qint32(m_tcpType);
    if (m_inner)
        m_inner->save(stream);
}

bool MkTcpSource::load(QDataStream &stream)
{
    qint32 type = -1;
    stream >> type;
    if (stream.status() != QDataStream::Ok)
        return false;
    // Only 0 and 1 are accepted; any other tag marks the stream corrupt and leaves the facade
    // unchanged.
    if (type != Client && type != Server) {
        qCWarning(lcMk) << "stored TCP type" << type << "unknown";
        stream.setStatus(QDataStream::ReadCorruptData);
        return false;
    }

    MkNetWorkSource *inner = nullptr;
    TcpType innerKind = Client;
    // The inner's class follows the stored type name, not the tag; under "Tcp", only the tag is
    // read and no inner is built.
    if (m_storedType == QLatin1String("TcpClient")) {
        inner = new MkTcpClientSource;
    } else if (m_storedType == QLatin1String("TcpServer")) {
        inner = new MkTcpServerSource;
        innerKind = Server;
    }
    if (inner) {
        bool loaded = false;
        {
            // The inner's record is read whole first; attaching follows.
            MkRecordsOnlyScope recordsOnly;
            loaded = inner->load(stream);
        }
        // A failed inner load is deleted and the current inner is kept, so the facade stays as
        // before.
        if (!loaded) {
            delete inner;
            return false;
        }
        // A stored listener listens again, as a client connects again.
        inner->attachLoaded();
    }

    delete m_inner;
    m_inner = inner;
    m_tcpType = TcpType(type);
    if (m_inner) {
        takeInnerSettings();
        // A tag that differs from the inner's kind stays as a pending change. Stored under
        // "TcpServer" with tag Client, the next init replaces the listener with a client.
        m_typeChanged = m_tcpType != innerKind;
    }
    return true;
}

void MkTcpSource::takeInnerSettings()
{
    // Copied so the facade's fields match the inner; init pushes these fields back into the inner,
    // so the loaded settings survive it.
    m_url = m_inner->getUrl();
    m_cacheNum = m_inner->getCacheNum();
    m_separate = m_inner->getSeparate();
    m_replyCmd = m_inner->getReplyCmd();
    m_clearCmd = m_inner->getClearCmd();
    m_homologNo = m_inner->getHomologNo();
}

const QString &MkTcpSource::update()
{
    // Before any inner exists, the facade's own m_text is returned.
    return m_inner ? m_inner->update() : m_text;
}

const QString &MkTcpSource::getNext()
{
    return m_inner ? m_inner->getNext() : m_text;
}

void MkTcpSource::giveBack()
{
    if (m_inner)
        m_inner->giveBack();
}

void MkTcpSource::keep()
{
    if (m_inner)
        m_inner->keep();
}

bool MkTcpSource::nextDeviceValue(QString *value) const
{
    return m_inner && m_inner->nextDeviceValue(value);
}

bool MkTcpSource::setAsideValue(const QString &value)
{
    return m_inner && m_inner->setAsideValue(value);
}

bool MkTcpSource::isCounting() const
{
    // One never set up takes nothing.
    return m_inner != nullptr;
}

bool MkTcpSource::takePlace(const MkAbstractDataSource &other)
{
    // The facade stores nothing of its own beside the inner's record.
    const MkAbstractDataSource *from = &other;
    if (const auto *facade = dynamic_cast<const MkTcpSource *>(&other))
        from = facade->m_inner;
    // A bare client or server passed in is used as it is; false when either side has no inner.
    return m_inner && from && m_inner->takePlace(*from);
}

QString MkTcpSource::getType() const
{
    return m_inner ? m_inner->getType() : QStringLiteral("Tcp");
}

// Without an inner, the rule comes from the facade's URL: the port for a listener, addressName for
// a client.
const QString &MkTcpSource::getRule()
{
    // Named as the inner source names itself: a listener by its port.
    if (m_inner)
        m_rule = m_inner->getRule();
    else
        m_rule = m_tcpType == Server ? QString::number(m_url.port()) : addressName(m_url);
    return m_rule;
}

void MkTcpSource::setCacheNum(int cacheNum)
{
    // Kept on the facade too, so an inner created by a later init is handed the same value.
    MkIOSource::setCacheNum(cacheNum);
    if (m_inner)
        m_inner->setCacheNum(cacheNum);
}

void MkTcpSource::setSeparate(const QString &separate)
{
    MkIOSource::setSeparate(separate);
    if (m_inner)
        m_inner->setSeparate(separate);
}

void MkTcpSource::setReplyCmd(const QString &replyCmd)
{
    MkIOSource::setReplyCmd(replyCmd);
    if (m_inner)
        m_inner->setReplyCmd(replyCmd);
}

void MkTcpSource::setClearCmd(const QString &clearCmd)
{
    MkIOSource::setClearCmd(clearCmd);
    if (m_inner)
        m_inner->setClearCmd(clearCmd);
}

int MkTcpSource::getHomologNo() const
{
    return m_inner ? m_inner->getHomologNo() : m_homologNo;
}

void MkTcpSource::setHomologNo(const int &homologNo)
{
    m_homologNo = homologNo;
    if (m_inner)
        m_inner->setHomologNo(homologNo);
}

int MkTcpSource::getDataNum() const
{
    return m_inner ? m_inner->getDataNum() : 0;
}

QStringList MkTcpSource::queuedValues() const
{
    return m_inner ? m_inner->queuedValues() : QStringList();
}

bool MkTcpSource::isOpen() const
{
    return m_inner && m_inner->isOpen();
}

// Removal, inserting data and cleanup do nothing on the facade; deviceSource hands out the inner,
// which has its own.
void MkTcpSource::removeSource()
{
}

bool MkTcpSource::attachDevice()
{
    return init();
}

void MkTcpSource::detachDevice()
{
    close();
}

MkIOSource *MkTcpSource::deviceSource()
{
    return m_inner ? m_inner : this;
}

void MkTcpSource::insertData(QVector<QString>)
{
}

void MkTcpSource::cleanUp()
{
}

QString MkTcpSource::getErrorString() const
{
    return m_inner ? m_inner->getErrorString() : m_errorString;
}

void MkTcpSource::setErrorString(const QString &error)
{
    // Shown by getErrorString only while there is no inner.
    m_errorString = error;
}

QUrl MkTcpSource::getUrl() const
{
    return m_inner ? m_inner->getUrl() : m_url;
}

void MkTcpSource::setUrl(const QUrl &url)
{
    m_url = url;
    if (m_inner)
        m_inner->setUrl(url);
}

bool MkTcpSource::init()
{
    // A type change drops the inner and whatever state it held, and a new one of m_tcpType is
    // made.
    if (m_inner && m_typeChanged) {
        delete m_inner;
        m_inner = nullptr;
    }
    if (!m_inner) {
        m_inner = createInner(m_tcpType);
        m_typeChanged = false;
    }
    m_inner->setUrl(m_url);
    m_inner->setCacheNum(m_cacheNum);
    m_inner->setClearCmd(m_clearCmd);
    m_inner->setHomologNo(m_homologNo);
    m_inner->setReplyCmd(m_replyCmd);
    m_inner->setSeparate(m_separate);
    return m_inner->init();
}

void MkTcpSource::close()
{
    if (m_inner)
        m_inner->close();
}

MkTcpSource::TcpType MkTcpSource::getTcpType() const
{
    return m_tcpType;
}

void MkTcpSource::setTcpType(const TcpType &type)
{
    // The flag is only ever set here, so going from Client to Server and back still makes the next
    // init recreate the inner.
    if (type != m_tcpType)
        m_typeChanged = true;
    m_tcpType = type;
}

MkNetWorkSource *MkTcpSource::innerSource() const
{
    return m_inner;
}
