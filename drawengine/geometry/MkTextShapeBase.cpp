/*
 * Holds a shape's text together with an owned MkVariantText. load and save stream the base record
 * and then, in a fixed order, the enable flag, the text, the fixed text, a reserved integer and
 * the variable text. loadText can also note where the shown text and the variable text lie on the
 * stream's device. splicedRecord uses those positions to rebuild a stored record with a new
 * variable text, and a new shown text if one is given. fromVariantTextUpdateText picks the text
 * for each mark.
 */
#include "MkTextShapeBase.h"

#include "MkDataStreamUtil.h"
#include "MkVariantText.h"

#include <QDataStream>
#include <QIODevice>

MkTextShapeBase::MkTextShapeBase()
    : m_reserved(-1)
    , m_variantText(new MkVariantText)
    , m_enableVariantText(false)
{
}

MkTextShapeBase::MkTextShapeBase(const MkTextShapeBase &other)
    : MkShapeBase(other)
    , m_text(other.m_text)
    , m_reserved(-1)
    , m_variantText(new MkVariantText(*other.m_variantText))
    , m_enableVariantText(other.m_enableVariantText)
    , m_fixedText(other.m_fixedText)
{
}

MkTextShapeBase &MkTextShapeBase::operator=(const MkTextShapeBase &other)
{
    if (this == &other)
        return *this;
    MkShapeBase::operator=(other);
    m_text = other.m_text;
    m_reserved = other.m_reserved;
    // The copy is made before the old object is deleted, so a failed copy leaves the current
    // variable text in place.
    MkVariantText *copy = new MkVariantText(*other.m_variantText);
    delete m_variantText;
    m_variantText = copy;
    m_enableVariantText = other.m_enableVariantText;
    m_fixedText = other.m_fixedText;
    return *this;
}

MkTextShapeBase::~MkTextShapeBase()
{
    delete m_variantText;
}

QString MkTextShapeBase::text() const
{
    return m_text;
}

bool MkTextShapeBase::load(QDataStream &stream)
{
    loadText(stream);
    return true;
}

void MkTextShapeBase::loadText(QDataStream &stream, RecordParts *parts)
{
    // Positions are taken only when parts is wanted and the stream has a device; otherwise at()
    // gives -1 for every part.
    QIODevice *device = parts ? stream.device() : nullptr;
    const auto at = [device] { return device ? device->pos() : qint64(-1); };
    MkShapeBase::load(stream);
    qint32 reserved = -1;
    // This read order must match the write order in save.
    stream >> m_enableVariantText;
    const qint64 shownBegin = at();
    stream >> m_text;
    const qint64 shownEnd = at();
    stream >> m_fixedText >> reserved;
    m_reserved = reserved;
    const qint64 variantBegin = at();
    // The record is read into a new object, and the old one is released only after the read.
    MkVariantText *variantText = new MkVariantText;
    stream >> *variantText;
    delete m_variantText;
    m_variantText = variantText;
    if (parts)
        *parts = {shownBegin, shownEnd, variantBegin, at()};
}

// parts must be offsets into record in the order shownBegin <= shownEnd <= variantBegin <=
// variantEnd. For example, a 100-byte record with parts (40, 52, 60, 90) gives bytes 0–39, then
// the text, then bytes 52–59, then variantText, then bytes 90–99.
QByteArray MkTextShapeBase::splicedRecord(const QByteArray &record, const RecordParts &parts,
                                          const QByteArray &variantText, const std::optional<QString> &shown) const
{
    QByteArray text;
    if (shown) {
        // The new text is written with the stream settings the document format uses, so its bytes
        // fit between the kept parts.
        QDataStream out(&text, QIODevice::WriteOnly);
        MkDataStreamUtil::setStreamVersion(out);
        out << *shown;
    } else {
        text = record.mid(int(parts.shownBegin), int(parts.shownEnd - parts.shownBegin));
    }
    QByteArray result;
    result.reserve(record.size() + text.size() + variantText.size());
    result.append(record.constData(), int(parts.shownBegin));
    result.append(text);
    result.append(record.constData() + parts.shownEnd, int(parts.variantBegin - parts.shownEnd));
    result.append(variantText);
    result.append(record.constData() + parts.variantEnd, int(record.size() - parts.variantEnd));
    return result;
}

void MkTextShapeBase::save(QDataStream &stream) const
{
    MkShapeBase::save(stream);
    stream << m_enableVariantText << m_text << m_fixedText << qint32(m_reserved) << *m_variantText;
}

void MkTextShapeBase::fromVariantTextUpdateText()
{
    if (!m_enableVariantText)
        return;
    // Enabled but with no source: the fixed text stands, and setText is called only when the text
    // actually differs.
    if (!isVariantTextInUse()) {
        if (text() != m_fixedText)
            setText(m_fixedText);
        return;
    }
    m_variantText->update();
    setText(m_variantText->getText());
}

void MkTextShapeBase::giveBackVariantText()
{
    m_variantText->giveBack();
}

bool MkTextShapeBase::isVariantTextInUse() const
{
    return m_enableVariantText && m_variantText->count() > 0;
}

void MkTextShapeBase::cloneVariantText(MkVariantText *source)
{
    // A null source gives a fresh, empty variable text.
    MkVariantText *copy = source ? new MkVariantText(*source) : new MkVariantText;
    delete m_variantText;
    m_variantText = copy;
}

void MkTextShapeBase::setVariantText(MkVariantText *text)
{
    // Passing the object already held is ignored, so it is not deleted and then kept.
    if (!text || text == m_variantText)
        return;
    delete m_variantText;
    m_variantText = text;
}

MkVariantText *MkTextShapeBase::variantText() const
{
    return m_variantText;
}

void MkTextShapeBase::setEnableVariantText(bool enable)
{
    m_enableVariantText = enable;
}

bool MkTextShapeBase::isEnableVariantText() const
{
    return m_enableVariantText;
}

void MkTextShapeBase::setFixedText(const QString &text)
{
    m_fixedText = text;
}

const QString &MkTextShapeBase::getFixedText() const
{
    return m_fixedText;
}

MkVariantText *MkTextShapeBase::getVarTxt() const
{
    return m_enableVariantText ? m_variantText : nullptr;
}

// Writes the field directly, unlike setText.
void MkTextShapeBase::storeText(const QString &text)
{
    m_text = text;
}
