#include "MkTextRecord.h"

#include "MkDataStreamUtil.h"
#include "MkRecordsOnlyScope.h"

#include <QDataStream>

// Reads a text shape's own record; draws nothing.
class MkTextRecord::Shape : public MkTextShapeBase
{
public:
    void paint() override {}
};

MkTextRecord::MkTextRecord()
    : asRead(new Shape)
{
}

MkTextRecord::~MkTextRecord() = default;

bool MkTextRecord::read(QDataStream &stream)
{
    const MkRecordsOnlyScope recordsOnly;
    asRead->loadText(stream, &where);
    return stream.status() == QDataStream::Ok;
}

MkTextShapeBase &MkTextRecord::shape()
{
    return *asRead;
}

MkVariantText *MkTextRecord::variantText() const
{
    return asRead->variantText();
}

const MkTextShapeBase::RecordParts &MkTextRecord::parts() const
{
    return where;
}

QByteArray MkTextRecord::spliced(const QByteArray &record, const MkTextShapeBase::RecordParts &parts,
                                 const QString &shown, const QByteArray &variantText)
{
    QByteArray text;
    {
        QDataStream out(&text, QIODevice::WriteOnly);
        MkDataStreamUtil::setStreamVersion(out);
        out << shown;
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
