/*
 * Shows a text's font record (MkFontParam) as child rows under one property and folds edits back
 * into a record. A table of five row descriptions pairs each field name and value type with a
 * getter and a setter. The four hooks only pass records between that table, the object's property
 * and the rows. addProperty reads the object's value, valueChanged applies one named edit to it,
 * and setValue and getValue copy a whole record to or from the rows.
 */
#include "MkFontPropertySetHelper.h"

#include "MkFontParam.h"
#include "MkPropertySetRows.h"

namespace {
using Rows = MkPropertySetRows<MkFontParam>;

Rows rows()
{
    return Rows({
        { QStringLiteral("type"), QtVariantPropertyManager::enumTypeId(),
          [](const MkFontParam &r) -> QVariant { return int(r.type); },
          [](MkFontParam &r, const QVariant &v) { r.type = FontType(v.toInt()); },
          { QStringLiteral("singleLine"), QStringLiteral("doubleLine"), QStringLiteral("None") } },
        { QStringLiteral("wordSpac"), QMetaType::Double,
          [](const MkFontParam &r) -> QVariant { return r.wordSpac; },
          [](MkFontParam &r, const QVariant &v) { r.wordSpac = v.toDouble(); } },
        { QStringLiteral("rowSpac"), QMetaType::Double,
          [](const MkFontParam &r) -> QVariant { return r.rowSpac; },
          [](MkFontParam &r, const QVariant &v) { r.rowSpac = v.toDouble(); } },
        { QStringLiteral("font"), QMetaType::QFont,
          [](const MkFontParam &r) -> QVariant { return QVariant::fromValue(r.font); },
          [](MkFontParam &r, const QVariant &v) { r.font = v.value<QFont>(); } },
        { QStringLiteral("shxFont"), qMetaTypeId<MkShxFontParam>(),
          [](const MkFontParam &r) -> QVariant { return QVariant::fromValue(r.shxFont); },
          [](MkFontParam &r, const QVariant &v) { r.shxFont = v.value<MkShxFontParam>(); } },
    });
}
}

MkFontPropertySetHelper::MkFontPropertySetHelper(QtVariantPropertyManager *manager)
    : MkAbstractPropertySetHelper(manager)
{
}

MkFontPropertySetHelper::MkFontPropertySetHelper(const MkFontPropertySetHelper &other) = default;
MkFontPropertySetHelper &
MkFontPropertySetHelper::operator=(const MkFontPropertySetHelper &other) = default;
MkFontPropertySetHelper::~MkFontPropertySetHelper() = default;

void MkFontPropertySetHelper::addProperty(const QObject *object, const QMetaProperty &property,
                                          QtVariantProperty *parent)
{
    // Nothing is adjusted after the rows are built, unlike the hatch helper's spacing row.
    rows().add(manager, parent, property.read(object).value<MkFontParam>());
}

QVariant MkFontPropertySetHelper::valueChanged(const QObject *object, const QMetaProperty &property,
                                               const QString &name, const QVariant &value)
{
    // The edit applies to the record as the object holds it now, not to what the rows show.
    return rows().edited(object->property(property.name()).value<MkFontParam>(), name, value);
}

void MkFontPropertySetHelper::setValue(QtVariantProperty *parent, const QVariant &value)
{
    rows().show(parent, value.value<MkFontParam>());
}

QVariant MkFontPropertySetHelper::getValue(QtVariantProperty *parent)
{
    return QVariant::fromValue(rows().read(parent));
}
