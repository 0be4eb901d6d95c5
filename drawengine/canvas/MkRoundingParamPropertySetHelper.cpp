/*
 * Shows an MkRoundingParam as five sub-properties, one flag and four numbers, under one parent
 * property, and maps edits back through a row table built from lambdas. addProperty creates the
 * rows from the object's current value, valueChanged returns the edited record or an invalid value
 * when nothing changed, setValue refreshes the rows and getValue rebuilds a record from them.
 */
#include "MkRoundingParamPropertySetHelper.h"

#include "MkPropertySetRows.h"
#include "MkRoundingParam.h"

namespace {
using Rows = MkPropertySetRows<MkRoundingParam>;

// The table is built anew on each call; edits find rows by exact name, so these strings must match
// the property names the manager creates.
Rows rows()
{
    return Rows({
        { QStringLiteral("isEnableRounding"), QMetaType::Bool,
          [](const MkRoundingParam &r) -> QVariant { return r.isEnableRounding; },
          [](MkRoundingParam &r, const QVariant &v) { r.isEnableRounding = v.toBool(); } },
        { QStringLiteral("startAngle"), QMetaType::Double,
          [](const MkRoundingParam &r) -> QVariant { return r.startAngle; },
          [](MkRoundingParam &r, const QVariant &v) { r.startAngle = v.toDouble(); } },
        { QStringLiteral("spanAngle"), QMetaType::Double,
          [](const MkRoundingParam &r) -> QVariant { return r.spanAngle; },
          [](MkRoundingParam &r, const QVariant &v) { r.spanAngle = v.toDouble(); } },
        { QStringLiteral("diameter"), QMetaType::Double,
          [](const MkRoundingParam &r) -> QVariant { return r.diameter; },
          [](MkRoundingParam &r, const QVariant &v) { r.diameter = v.toDouble(); } },
        { QStringLiteral("itemRotate"), QMetaType::Double,
          [](const MkRoundingParam &r) -> QVariant { return r.itemRotate; },
          [](MkRoundingParam &r, const QVariant &v) { r.itemRotate = v.toDouble(); } },
    });
}
}

MkRoundingParamPropertySetHelper::MkRoundingParamPropertySetHelper(QtVariantPropertyManager *manager)
    : MkAbstractPropertySetHelper(manager)
{
}

MkRoundingParamPropertySetHelper::MkRoundingParamPropertySetHelper(
        const MkRoundingParamPropertySetHelper &other) = default;
MkRoundingParamPropertySetHelper &
MkRoundingParamPropertySetHelper::operator=(const MkRoundingParamPropertySetHelper &other) = default;
MkRoundingParamPropertySetHelper::~MkRoundingParamPropertySetHelper() = default;

void MkRoundingParamPropertySetHelper::addProperty(const QObject *object, const QMetaProperty &property,
                                                   QtVariantProperty *parent)
{
    rows().add(manager, parent, property.read(object).value<MkRoundingParam>());
}

QVariant MkRoundingParamPropertySetHelper::valueChanged(const QObject *object, const QMetaProperty &property,
                                                        const QString &name, const QVariant &value)
{
    // An edit naming no row leaves the record equal, so the result is an invalid QVariant.
    return rows().edited(object->property(property.name()).value<MkRoundingParam>(), name, value);
}

void MkRoundingParamPropertySetHelper::setValue(QtVariantProperty *parent, const QVariant &value)
{
    rows().show(parent, value.value<MkRoundingParam>());
}

QVariant MkRoundingParamPropertySetHelper::getValue(QtVariantProperty *parent)
{
    // Rows not found under parent keep the values of a default MkRoundingParam.
    return QVariant::fromValue(rows().read(parent));
}
