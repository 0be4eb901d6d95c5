/*
 * Shows one Mk2DCodeParam as a row per field in a QtVariantPropertyManager tree. Each entry in the
 * row table pairs a field name and editor type with a getter and a setter on the record, plus enum
 * names or editor attributes. addProperty builds the rows from the value the object's property
 * holds now, and valueChanged hands one edited row to the table. setValue refreshes the rows from
 * a record, switches off the ones its type and mode ignore, and swaps the mask names for Han Xin.
 * getValue reads the rows back into a record.
 */
#include "Mk2DCodeParamPropertySetHelper.h"

#include "Mk2DCodeParam.h"
#include "MkPropertySetRows.h"

#include <QObject>

namespace {
using Rows = MkPropertySetRows<Mk2DCodeParam>;
using Attributes = Rows::Row::Attributes;

// Values of Mk2DCodeParam::type as positions in the type row's list below, where 0 is QRCode and 5
// DotCode; only the values that setValue tests are named.
enum Symbology { DataMatrix = 1, Gs1DataMatrix = 2, AztecCode = 3, HanXinCode = 4 };
// Values of Mk2DCodeParam::mode that setValue tests; they match the positions of the mode row's
// names, where 3 is the point mode.
enum Mode { OutLine = 0, Rectangles = 1, Ellipses = 2, LineRuns = 4 };

// Builds the whole table afresh on every call. An enum row stores the chosen index as is, so
// picking "3" in the version row stores 3 and picking the first entry stores 0. The mask row
// always starts with the QR mask names passed in; setValue replaces them for Han Xin.
Rows rows(const QStringList &maskNames)
{
    const int enumType = QtVariantPropertyManager::enumTypeId();
    // First entry of the version and ecc lists, so choosing it stores 0 in that field.
    const QString byDefault = QObject::tr("Defualt");
    return Rows({
        { QStringLiteral("type"), enumType,
          [](const Mk2DCodeParam &r) -> QVariant { return r.type; },
          [](Mk2DCodeParam &r, const QVariant &v) { r.type = v.toInt(); },
          { QStringLiteral("QRCode"), QStringLiteral("DataMatrix"), QStringLiteral("GS1-DataMatrix"),
            QStringLiteral("AztecCode"), QStringLiteral("HanXinCode"), QStringLiteral("DotCode") } },
        { QStringLiteral("version"), enumType,
          [](const Mk2DCodeParam &r) -> QVariant { return r.version; },
          [](Mk2DCodeParam &r, const QVariant &v) { r.version = v.toInt(); },
          { byDefault, QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
            QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8"),
            QStringLiteral("9"), QStringLiteral("10") } },
        { QStringLiteral("mask"), enumType,
          [](const Mk2DCodeParam &r) -> QVariant { return r.mask; },
          [](Mk2DCodeParam &r, const QVariant &v) { r.mask = v.toInt(); },
          maskNames },
        { QStringLiteral("ecc"), enumType,
          [](const Mk2DCodeParam &r) -> QVariant { return r.ecc; },
          [](Mk2DCodeParam &r, const QVariant &v) { r.ecc = v.toInt(); },
          { byDefault, QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4") } },
        { QStringLiteral("mode"), enumType,
          [](const Mk2DCodeParam &r) -> QVariant { return r.mode; },
          [](Mk2DCodeParam &r, const QVariant &v) { r.mode = v.toInt(); },
          { QObject::tr("OutLine"), QObject::tr("Rectangle"), QObject::tr("Ellipse"), QObject::tr("Point"),
            QObject::tr("Line") } },
        { QStringLiteral("reversal"), QMetaType::Bool,
          [](const Mk2DCodeParam &r) -> QVariant { return r.reversal; },
          [](Mk2DCodeParam &r, const QVariant &v) { r.reversal = v.toBool(); } },
        { QStringLiteral("del"), QMetaType::Int,
          [](const Mk2DCodeParam &r) -> QVariant { return r.del; },
          [](Mk2DCodeParam &r, const QVariant &v) { r.del = v.toInt(); },
          {}, Attributes{ { QStringLiteral("minimum"), 0 } } },
        { QStringLiteral("ratio"), QMetaType::Double,
          [](const Mk2DCodeParam &r) -> QVariant { return r.ratio; },
          [](Mk2DCodeParam &r, const QVariant &v) { r.ratio = v.toDouble(); },
          {}, Attributes{ { QStringLiteral("singleStep"), 0.1 }, { QStringLiteral("decimals"), 2 },
                          { QStringLiteral("minimum"), 0.1 }, { QStringLiteral("maximum"), 1.0 } } },
        { QStringLiteral("xMultiple"), QMetaType::Int,
          [](const Mk2DCodeParam &r) -> QVariant { return r.xMultiple; },
          [](Mk2DCodeParam &r, const QVariant &v) { r.xMultiple = v.toInt(); },
          {}, Attributes{ { QStringLiteral("maximum"), 10 }, { QStringLiteral("minimum"), 1 } } },
        { QStringLiteral("yMultiple"), QMetaType::Int,
          [](const Mk2DCodeParam &r) -> QVariant { return r.yMultiple; },
          [](Mk2DCodeParam &r, const QVariant &v) { r.yMultiple = v.toInt(); },
          {}, Attributes{ { QStringLiteral("maximum"), 10 }, { QStringLiteral("minimum"), 1 } } },
    });
}
}

// Registers an equality comparator for Mk2DCodeParam only once per process, so that QVariants
// holding the record can be compared, then fills both mask name lists.
Mk2DCodeParamPropertySetHelper::Mk2DCodeParamPropertySetHelper(QtVariantPropertyManager *manager)
    : MkAbstractPropertySetHelper(manager)
{
    if (!QMetaType::hasRegisteredComparators<Mk2DCodeParam>())
        QMetaType::registerEqualsComparator<Mk2DCodeParam>();
    // Index 0 is the automatic mask and indices 1 to 8 name QR masks 0 to 7, which the shape
    // passes on as mask - 1; index 3, "Mask2", becomes mask 2.
    maskNames << QObject::tr("Defualt");
    for (int i = 0; i <= 7; ++i)
        maskNames << QStringLiteral("Mask%1").arg(i);
    // Han Xin has four masks: index k names Mask k and is passed on unchanged, with 0 left
    // automatic.
    hanXinMaskNames << QObject::tr("Defualt");
    for (int i = 1; i <= 4; ++i)
        hanXinMaskNames << QStringLiteral("Mask%1").arg(i);
}

Mk2DCodeParamPropertySetHelper::Mk2DCodeParamPropertySetHelper(const Mk2DCodeParamPropertySetHelper &other) = default;
Mk2DCodeParamPropertySetHelper &
Mk2DCodeParamPropertySetHelper::operator=(const Mk2DCodeParamPropertySetHelper &other) = default;
Mk2DCodeParamPropertySetHelper::~Mk2DCodeParamPropertySetHelper() = default;

// Reads the record from the object's property and lets the table add its rows under parent.
void Mk2DCodeParamPropertySetHelper::addProperty(const QObject *object, const QMetaProperty &property,
                                                 QtVariantProperty *parent)
{
    rows(maskNames).add(manager, parent, property.read(object).value<Mk2DCodeParam>());
}

// Gives the table the record the object holds now, together with the edited row's name and new
// value, and returns the table's answer unchanged.
QVariant Mk2DCodeParamPropertySetHelper::valueChanged(const QObject *object, const QMetaProperty &property,
                                                      const QString &name, const QVariant &value)
{
    return rows(maskNames).edited(object->property(property.name()).value<Mk2DCodeParam>(), name, value);
}

// Shows the record in every row, then enables only the rows that the chosen type and mode use, and
// gives the mask row the name list that fits the type.
void Mk2DCodeParamPropertySetHelper::setValue(QtVariantProperty *parent, const QVariant &value)
{
    const Mk2DCodeParam record = value.value<Mk2DCodeParam>();
    const Rows table = rows(maskNames);
    const QList<QtProperty *> subs = parent->subProperties();
    for (QtProperty *sub : subs) {
        // Sub-properties that are not variant properties are skipped.
        auto *row = dynamic_cast<QtVariantProperty *>(sub);
        if (!row)
            continue;
        table.showRow(row, record);
        const QString name = row->propertyName();
        if (name == QLatin1String("xMultiple") || name == QLatin1String("yMultiple")) {
            // The multiples are switched off in the outline and line-run modes.
            row->setEnabled(record.mode != OutLine && record.mode != LineRuns);
        } else if (name == QLatin1String("mask")) {
            // Data Matrix, GS1 Data Matrix and Aztec take no mask. For type 4 the list becomes Han
            // Xin's five entries; for any other type it goes back to the nine QR entries.
            row->setEnabled(record.type != DataMatrix && record.type != Gs1DataMatrix && record.type != AztecCode);
            row->setAttribute(QStringLiteral("enumNames"), record.type == HanXinCode ? hanXinMaskNames : maskNames);
        } else if (name == QLatin1String("ecc")) {
            // Neither kind of Data Matrix takes an ecc setting.
            row->setEnabled(record.type != DataMatrix && record.type != Gs1DataMatrix);
        } else if (name == QLatin1String("ratio")) {
            // Only rectangles and ellipses are sized by the ratio.
            row->setEnabled(record.mode == Rectangles || record.mode == Ellipses);
        }
    }
}

// Reads the rows back into one Mk2DCodeParam and wraps it for the property.
QVariant Mk2DCodeParamPropertySetHelper::getValue(QtVariantProperty *parent)
{
    return QVariant::fromValue(rows(maskNames).read(parent));
}
