/*
 * Shows a hatch record (MkFillParam) as child rows under one property and turns row edits back
 * into a record. A table of four row descriptions does the work, each pairing a field name and
 * value type with a getter and a setter lambda. addProperty builds the rows from the object's
 * current value, and valueChanged applies one edited row to the record read from the object.
 * setValue and getValue copy whole records to and from the rows. The table is rebuilt on every
 * call and keeps no state between calls.
 */
#include "MkFillParamPropertySetHelper.h"

#include "MkFillParam.h"
#include "MkPropertySetRows.h"

namespace {
using Rows = MkPropertySetRows<MkFillParam>;

// The spacing is shown and stored in millimetres, as the record holds it.
Rows rows()
{
    return Rows({
        { QStringLiteral("fillType"), QtVariantPropertyManager::enumTypeId(),
          [](const MkFillParam &r) -> QVariant { return r.fillType; },
          [](MkFillParam &r, const QVariant &v) { r.fillType = v.toInt(); },
          { QObject::tr("Line"), QObject::tr("ULine"), QObject::tr("None") } },
        { QStringLiteral("spac"), QMetaType::Double,
          [](const MkFillParam &r) -> QVariant { return r.spac; },
          [](MkFillParam &r, const QVariant &v) { r.spac = v.toDouble(); } },
        { QStringLiteral("angle"), QMetaType::Double,
          [](const MkFillParam &r) -> QVariant { return r.angle; },
          [](MkFillParam &r, const QVariant &v) { r.angle = v.toDouble(); } },
        { QStringLiteral("isEnableBorder"), QMetaType::Bool,
          [](const MkFillParam &r) -> QVariant { return r.isEnableBorder; },
          [](MkFillParam &r, const QVariant &v) { r.isEnableBorder = v.toBool(); } },
    });
}
}

MkFillParamPropertySetHelper::MkFillParamPropertySetHelper(QtVariantPropertyManager *manager)
    : MkAbstractPropertySetHelper(manager)
{
}

MkFillParamPropertySetHelper::MkFillParamPropertySetHelper(
        const MkFillParamPropertySetHelper &other) = default;
MkFillParamPropertySetHelper &
MkFillParamPropertySetHelper::operator=(const MkFillParamPropertySetHelper &other) = default;
MkFillParamPropertySetHelper::~MkFillParamPropertySetHelper() = default;

void MkFillParamPropertySetHelper::addProperty(const QObject *object, const QMetaProperty &property,
                                               QtVariantProperty *parent)
{
    const MkFillParam record = property.read(object).value<MkFillParam>();
    // Rows follow the table's order, so index 1 is spac, and a missing row gives null.
    QtVariantProperty *spacing = rows().add(manager, parent, record).value(1);
    if (spacing) {
        spacing->setValue(record.spac);
        // A step of 0.1 mm and a floor of 0.01 mm keep the editor's spacing above zero.
        spacing->setAttribute(QStringLiteral("singleStep"), 0.1);
        spacing->setAttribute(QStringLiteral("minimum"), 0.01);
    }
}

QVariant MkFillParamPropertySetHelper::valueChanged(const QObject *object, const QMetaProperty &property,
                                                    const QString &name, const QVariant &value)
{
    // The record is read from the object, not from the rows, and edited applies only the named
    // row's value to it.
    return rows().edited(object->property(property.name()).value<MkFillParam>(), name, value);
}

void MkFillParamPropertySetHelper::setValue(QtVariantProperty *parent, const QVariant &value)
{
    rows().show(parent, value.value<MkFillParam>());
}

QVariant MkFillParamPropertySetHelper::getValue(QtVariantProperty *parent)
{
    return QVariant::fromValue(rows().read(parent));
}
