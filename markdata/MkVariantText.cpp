/*
 * Keeps a text item's sources in a QMap keyed 0..count-1 in order, and every insert (at size()),
 * move (swap of neighbours) and removal (shift down, then take the last key) keeps that, so keys
 * double as positions. The stream form is a count, then for each source its key, type name and
 * record, then the text and the display names. load checks each key against its position and
 * builds every source before touching the object, so a damaged record changes nothing. update,
 * then giveBack or keep, carries one mark's take of values through all sources in order.
 */
#include "MkVariantText.h"

#include "MkAbstractDataSource.h"
#include "MkDataSourceFactory.h"
#include "MkDataStreamUtil.h"
#include "MkLogging.h"
#include "MkSlicedQueueReading.h"
#include "MkTcpSource.h"

#include <QDataStream>

MK_LOGGING_CATEGORY(MkVariantText)

namespace {
// Key, type name and the base record of a source.
const int kMinEntryBytes = 4 + 4 + 4 + 8 + 8 + 1;
} // namespace

MkVariantText::MkVariantText() = default;

MkVariantText::MkVariantText(const MkVariantText &other)
    : m_text(other.m_text)
    , m_sourceNames(other.m_sourceNames)
{
    for (MkAbstractDataSource *source : other.m_sources) {
        // A source whose clone is null is left out; the names are copied as they stand.
        MkAbstractDataSource *copy = source->clone();
        if (copy)
            m_sources.insert(m_sources.size(), copy);
    }
}

MkVariantText &MkVariantText::operator=(const MkVariantText &other)
{
    if (this != &other) {
        // The clones are made before this object's own sources are deleted; after the swap copy
        // holds the emptied map, so its destructor frees nothing.
        MkVariantText copy(other);
        clear();
        m_sources.swap(copy.m_sources);
        m_text = copy.m_text;
        m_sourceNames = copy.m_sourceNames;
    }
    return *this;
}

MkVariantText::~MkVariantText()
{
    clear();
}

void MkVariantText::clear()
{
    qDeleteAll(m_sources);
    m_sources.clear();
}

void MkVariantText::save(QDataStream &stream) const
{
    // Keys go out as 0, 1, 2… because the map keeps them contiguous; load refuses any other key.
    stream << qint32(m_sources.size());
    for (auto it = m_sources.cbegin(); it != m_sources.cend(); ++it) {
        stream << qint32(it.key());
        writeEntry(stream, *it.value());
    }
    stream << m_text << m_sourceNames;
}

void MkVariantText::writeEntry(QDataStream &stream, const MkAbstractDataSource &source)
{
    // The type name always comes first so readEntry can build the right class through the factory;
    // when MkTcpSource::saveAsFacade does not write the record, the source writes its own.
    stream << source.getType();
    if (!MkTcpSource::saveAsFacade(stream, source))
        source.save(stream);
}

MkAbstractDataSource *MkVariantText::readEntry(QDataStream &stream)
{
    QString type;
    stream >> type;
    if (stream.status() != QDataStream::Ok)
        return nullptr;
    MkAbstractDataSource *source = MkDataSourceFactory::create(type);
    if (!source) {
        qCWarning(lcMk) << "variable text names unknown source type" << type;
        stream.setStatus(QDataStream::ReadCorruptData);
        return nullptr;
    }
    // A load that fails with the stream still Ok is marked corrupt below, so the caller always
    // sees a failed stream together with a null result.
    if (!source->load(stream) || stream.status() != QDataStream::Ok) {
        // A long stored queue that paused is read again later.
        if (!MkSlicedQueueReading::isPausing())
            qCWarning(lcMk) << "damaged record of source" << type;
        delete source;
        if (stream.status() == QDataStream::Ok)
            stream.setStatus(QDataStream::ReadCorruptData);
        return nullptr;
    }
    return source;
}

QByteArray MkVariantText::saveEntry(const MkAbstractDataSource &source)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    MkDataStreamUtil::setStreamVersion(stream);
    writeEntry(stream, source);
    return bytes;
}

MkAbstractDataSource *MkVariantText::loadEntry(const QByteArray &entry)
{
    // The same stream version as saveEntry, so an entry saved there reads back here.
    QDataStream stream(entry);
    MkDataStreamUtil::setStreamVersion(stream);
    return readEntry(stream);
}

QByteArray MkVariantText::record() const
{
    return MkDataStreamUtil::record(*this);
}

bool MkVariantText::load(QDataStream &stream)
{
    int count = 0;
    if (!MkDataStreamUtil::readCount(stream, kMinEntryBytes, count))
        return false;

    QList<MkAbstractDataSource *> loaded;
    // On any failure every source built so far is deleted, and a stream that already failed keeps
    // its first error.
    auto fail = [&loaded](QDataStream &s, QDataStream::Status status) {
        qDeleteAll(loaded);
        if (s.status() == QDataStream::Ok)
            s.setStatus(status);
        return false;
    };

    for (int i = 0; i < count; ++i) {
        qint32 key = -1;
        stream >> key;
        if (stream.status() != QDataStream::Ok)
            return fail(stream, QDataStream::ReadPastEnd);
        // Entries must carry keys 0, 1, 2… in order, as save writes them; a second entry carrying
        // key 5, for example, fails the whole record.
        if (key != i) {
            qCWarning(lcMk) << "variable text entry" << i << "carries key" << key;
            return fail(stream, QDataStream::ReadCorruptData);
        }
        MkAbstractDataSource *source = readEntry(stream);
        if (!source)
            return fail(stream, QDataStream::ReadPastEnd);
        loaded.append(source);
    }

    QString text;
    QStringList names;
    stream >> text;
    if (stream.status() != QDataStream::Ok || !MkDataStreamUtil::readStringList(stream, names)) {
        qCWarning(lcMk) << "variable text record ends early";
        return fail(stream, QDataStream::ReadPastEnd);
    }

    // Only now, with the whole record read, do the sources join the map, after any already there.
    for (MkAbstractDataSource *source : qAsConst(loaded))
        m_sources.insert(m_sources.size(), source);
    m_text = text;
    m_sourceNames = names;
    return true;
}

void MkVariantText::addSource(MkAbstractDataSource *source)
{
    if (source)
        m_sources.insert(m_sources.size(), source);
}

MkAbstractDataSource *MkVariantText::getSource(int index) const
{
    return m_sources.value(index, nullptr);
}

int MkVariantText::count() const
{
    return m_sources.size();
}

void MkVariantText::upMove(int index)
{
    // Index 0 has nothing above it.
    if (index <= 0 || !m_sources.contains(index))
        return;
    std::swap(m_sources[index], m_sources[index - 1]);
}

void MkVariantText::downMove(int index)
{
    // The last source has nothing below it; with an empty map size()-1 is -1, so every index is
    // refused.
    if (index < 0 || index >= m_sources.size() - 1)
        return;
    std::swap(m_sources[index], m_sources[index + 1]);
}

void MkVariantText::removeSource(int index)
{
    if (index < 0 || index >= m_sources.size())
        return;
    // Moves the removed source to the last key by neighbour swaps, so removing 1 from [a,b,c]
    // gives [a,c,b], then deletes it there so the keys stay 0..count-1.
    for (int i = index; i < m_sources.size() - 1; ++i)
        std::swap(m_sources[i], m_sources[i + 1]);
    delete m_sources.take(m_sources.size() - 1);
    // The name list can be shorter than the sources, so only a name that exists is removed.
    if (index < m_sourceNames.size())
        m_sourceNames.removeAt(index);
}

MkAbstractDataSource *MkVariantText::replaceSource(int index, MkAbstractDataSource *source)
{
    if (!source || !m_sources.contains(index))
        return nullptr;
    MkAbstractDataSource *old = m_sources.value(index);
    m_sources[index] = source;
    return old;
}

void MkVariantText::updateSrcList()
{
    m_sourceNames.clear();
    for (MkAbstractDataSource *source : qAsConst(m_sources)) {
        const QString rule = source->getRule();
        m_sourceNames.append(source->getType() + QLatin1Char(':') + rule);
    }
}

const QStringList &MkVariantText::getSourceNameList() const
{
    return m_sourceNames;
}

QString MkVariantText::getText() const
{
    return m_text;
}

void MkVariantText::update()
{
    // Each source's value is kept apart in m_taken so giveBack and keep act per source, and joined
    // in order as the text; sources yielding "A" and "07" give "A07".
    m_text.clear();
    m_taken.clear();
    for (MkAbstractDataSource *source : qAsConst(m_sources)) {
        m_taken.append(source->update());
        m_text.append(m_taken.last());
    }
}

void MkVariantText::giveBack()
{
    for (MkAbstractDataSource *source : qAsConst(m_sources))
        source->giveBack();
    m_taken.clear();
}

void MkVariantText::keep()
{
    for (MkAbstractDataSource *source : qAsConst(m_sources))
        source->keep();
}

QStringList MkVariantText::takenValues() const
{
    return m_taken;
}

QString MkVariantText::getNext()
{
    // Unlike update, nothing goes into m_taken, so a later giveBack or keep is unaffected.
    m_text.clear();
    for (MkAbstractDataSource *source : qAsConst(m_sources))
        m_text.append(source->getNext());
    return m_text;
}

QDataStream &operator<<(QDataStream &stream, const MkVariantText &text)
{
    text.save(stream);
    return stream;
}

QDataStream &operator>>(QDataStream &stream, MkVariantText &text)
{
    // The result of load is dropped; a failed load shows only in the stream's status.
    text.load(stream);
    return stream;
}
