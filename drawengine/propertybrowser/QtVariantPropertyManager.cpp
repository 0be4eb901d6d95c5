/*
 * Keeps the value and attributes of each property in a QtVariantProperty row made by newRow.
 * addProperty registers a top-level property in created and, for a point or font, adds one row per
 * field; subRows maps each row to its compound and field, and rowsOf maps the compound to its
 * rows. setValue normalises through store, then pushes a compound's new value down into its rows
 * (showInSubRows) or folds a row's new value up into its compound (compoundWith); report emits
 * propertyChanged before valueChanged. propertyDestroying drops a property's bookkeeping and
 * deletes its rows.
 */
#include "QtVariantPropertyManager.h"

#include "QtProperty.h"
#include "QtVariantProperty.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLocale>
#include <QPainter>
#include <QPixmap>
#include <QPointF>
#include <QStyle>
#include <QStyleOptionButton>

#include <cfloat>
#include <climits>

// Type tags of the two kinds of property that hold no Qt value type.
class QtEnumPropertyType
{
};
class QtGroupPropertyType
{
};
// These declarations let qMetaTypeId register the two tag types; the ids it hands out are the
// enumeration and group property types.
Q_DECLARE_METATYPE(QtEnumPropertyType)
Q_DECLARE_METATYPE(QtGroupPropertyType)

namespace {
const QString minimumKey = QStringLiteral("minimum");
const QString maximumKey = QStringLiteral("maximum");
const QString singleStepKey = QStringLiteral("singleStep");
const QString decimalsKey = QStringLiteral("decimals");
const QString enumNamesKey = QStringLiteral("enumNames");

// Field codes stored in SubRow::field: X and Y are the rows of a point, the rest the rows of a
// font.
enum Field { X, Y, Family, PixelSize, Bold, Italic, Underline, Strikeout, Kerning };

// The pixel size a font is drawn at, also for a font sized in points.
int shownPixelSize(const QFont &font)
{
    if (font.pixelSize() > 0)
        return font.pixelSize();
    // QFontInfo resolves a point-sized font to the pixel size of the font actually matched; the
    // floor of 1 matches the minimum given to the Pixel Size row.
    return qMax(1, QFontInfo(font).pixelSize());
}

QIcon checkBoxIcon(bool checked)
{
    // QStyle drawing needs a QApplication, so under a plain QCoreApplication, or none, the icon
    // stays null.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return QIcon();
    const QStyle *style = QApplication::style();
    QStyleOptionButton option;
    option.state = QStyle::State_Enabled | (checked ? QStyle::State_On : QStyle::State_Off);
    option.rect = QRect(0, 0, style->pixelMetric(QStyle::PM_IndicatorWidth, &option),
                        style->pixelMetric(QStyle::PM_IndicatorHeight, &option));
    QPixmap pixmap(option.rect.size());
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter);
    return QIcon(pixmap);
}
}

QtVariantPropertyManager::QtVariantPropertyManager(QObject *parent)
    : QObject(parent)
{
    // Registers QtProperty pointers with the meta-type system so they can be carried in QVariants
    // and queued signals.
    qRegisterMetaType<QtProperty *>();
}

QtVariantPropertyManager::~QtVariantPropertyManager()
{
    clear();
}

int QtVariantPropertyManager::enumTypeId()
{
    return qMetaTypeId<QtEnumPropertyType>();
}

int QtVariantPropertyManager::groupTypeId()
{
    return qMetaTypeId<QtGroupPropertyType>();
}

bool QtVariantPropertyManager::isPropertyTypeSupported(int propertyType)
{
    switch (propertyType) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::Double:
    case QMetaType::QString:
    case QMetaType::QPointF:
    case QMetaType::QFont:
        return true;
    default:
        // The enumeration and group ids are assigned at run time, so they cannot be case labels
        // and are compared here instead.
        return propertyType == enumTypeId() || propertyType == groupTypeId();
    }
}

QtVariantProperty *QtVariantPropertyManager::newRow(int type, const QString &name)
{
    auto *row = new QtVariantProperty(this, type);
    row->setPropertyName(name);
    switch (type) {
    case QMetaType::Bool: row->stored = false; break;
    case QMetaType::Int:
        row->stored = 0;
        // The full int range means store clamps nothing until setAttribute narrows it.
        row->attributes = { { minimumKey, INT_MIN }, { maximumKey, INT_MAX }, { singleStepKey, 1 } };
        break;
    case QMetaType::Double:
        row->stored = 0.0;
        row->attributes = { { minimumKey, -DBL_MAX }, { maximumKey, DBL_MAX },
                            { singleStepKey, 1.0 }, { decimalsKey, 2 } };
        break;
    case QMetaType::QString: row->stored = QString(); break;
    case QMetaType::QPointF:
        row->stored = QPointF();
        row->attributes = { { decimalsKey, 2 } };
        break;
    case QMetaType::QFont: row->stored = QFont(); break;
    default:
        if (type == enumTypeId()) {
            // An enumeration with no names holds -1, the only index store accepts while the list
            // is empty. A group falls through with an invalid value and no attributes, so
            // setAttribute ignores every attribute on it.
            row->stored = -1;
            row->attributes = { { enumNamesKey, QStringList() } };
        }
        break;
    }
    return row;
}

void QtVariantPropertyManager::addSubRow(QtVariantProperty *compound, int type, const QString &name, int field)
{
    QtVariantProperty *row = newRow(type, name);
    // The Family row is an enumeration over the font families, and its value is an index into that
    // list.
    if (field == Family)
        row->attributes[enumNamesKey] = fontFamilies();
    if (field == PixelSize)
        row->attributes[minimumKey] = 1;
    // The row's first value is set directly from the compound, without passing through store's
    // range checks.
    row->stored = subRowValue(compound, field);
    subRows.insert(row, SubRow{ compound, field });
    rowsOf[compound].append(row);
    compound->addSubProperty(row);
}

QtVariantProperty *QtVariantPropertyManager::addProperty(int propertyType, const QString &name)
{
    if (!isPropertyTypeSupported(propertyType))
        return nullptr;
    QtVariantProperty *property = newRow(propertyType, name);
    // Only the top-level property joins created; its rows are tracked only through subRows and
    // rowsOf, which is why properties() leaves them out.
    created.insert(property);
    if (propertyType == QMetaType::QPointF) {
        addSubRow(property, QMetaType::Double, QStringLiteral("X"), X);
        addSubRow(property, QMetaType::Double, QStringLiteral("Y"), Y);
    } else if (propertyType == QMetaType::QFont) {
        addSubRow(property, enumTypeId(), QStringLiteral("Family"), Family);
        addSubRow(property, QMetaType::Int, QStringLiteral("Pixel Size"), PixelSize);
        addSubRow(property, QMetaType::Bool, QStringLiteral("Bold"), Bold);
        addSubRow(property, QMetaType::Bool, QStringLiteral("Italic"), Italic);
        addSubRow(property, QMetaType::Bool, QStringLiteral("Underline"), Underline);
        addSubRow(property, QMetaType::Bool, QStringLiteral("Strikeout"), Strikeout);
        addSubRow(property, QMetaType::Bool, QStringLiteral("Kerning"), Kerning);
    }
    return property;
}

QSet<QtProperty *> QtVariantPropertyManager::properties() const
{
    return created;
}

void QtVariantPropertyManager::clear()
{
    // Deleting a property deletes only the rows of its own point or font.
    const QSet<QtProperty *> all = created;
    // The loop walks a copy because deleting a property removes it from created; the contains
    // check skips entries already removed during the loop.
    for (QtProperty *property : all) {
        if (created.contains(property))
            delete property;
    }
}

void QtVariantPropertyManager::propertyDestroying(QtProperty *property)
{
    emit propertyDestroyed(property);
    created.remove(property);
    subRows.remove(property);
    // The compound's row list is taken out of rowsOf before its rows are deleted, so no entry for
    // it remains while they are freed.
    const QList<QtVariantProperty *> rows = rowsOf.take(property);
    for (QtVariantProperty *row : rows)
        delete row;
}

QtVariantProperty *QtVariantPropertyManager::ownRow(const QtProperty *property) const
{
    // Null, a property of another manager, or one that is not a QtVariantProperty all give null;
    // the const_cast lets the setters share this lookup.
    if (!property || property->propertyManager() != this)
        return nullptr;
    return const_cast<QtVariantProperty *>(dynamic_cast<const QtVariantProperty *>(property));
}

QtVariantProperty *QtVariantPropertyManager::variantProperty(const QtProperty *property) const
{
    return ownRow(property);
}

QVariant QtVariantPropertyManager::value(const QtProperty *property) const
{
    const QtVariantProperty *row = ownRow(property);
    return row ? row->stored : QVariant();
}

int QtVariantPropertyManager::propertyType(const QtProperty *property) const
{
    const QtVariantProperty *row = ownRow(property);
    return row ? row->type : 0;
}

QVariant QtVariantPropertyManager::attributeValue(const QtProperty *property, const QString &attribute) const
{
    const QtVariantProperty *row = ownRow(property);
    return row ? row->attributes.value(attribute) : QVariant();
}

bool QtVariantPropertyManager::hasValue(const QtProperty *property) const
{
    const QtVariantProperty *row = ownRow(property);
    // Groups hold no value; a foreign or null property has none either.
    return row && row->type != groupTypeId();
}

QString QtVariantPropertyManager::valueText(const QtProperty *property) const
{
    const QtVariantProperty *row = ownRow(property);
    if (!row)
        return QString();
    const QLocale locale;
    // Types without a decimals attribute read 0 here, but only the Double and QPointF cases use
    // it; 3.14159 with decimals 2 prints as 3.14 in the C locale.
    const int decimals = row->attributes.value(decimalsKey).toInt();
    switch (row->type) {
    case QMetaType::Int: return locale.toString(row->stored.toInt());
    case QMetaType::Double: return locale.toString(row->stored.toDouble(), 'f', decimals);
    case QMetaType::QString: return row->stored.toString();
    case QMetaType::QPointF: {
        const QPointF point = row->stored.toPointF();
        return QStringLiteral("(%1, %2)").arg(locale.toString(point.x(), 'f', decimals),
                                              locale.toString(point.y(), 'f', decimals));
    }
    case QMetaType::QFont: {
        const QFont font = row->stored.value<QFont>();
        // A font sized in points still shows a pixel size, for example "[Sans, 16]".
        return QStringLiteral("[%1, %2]").arg(font.family()).arg(shownPixelSize(font));
    }
    default:
        // An index of -1 or past the list gives an empty text, because QStringList::value returns
        // a default string out of range. Bool rows also get empty text and show through valueIcon
        // instead.
        if (row->type == enumTypeId())
            return row->attributes.value(enumNamesKey).toStringList().value(row->stored.toInt());
        return QString();
    }
}

QIcon QtVariantPropertyManager::valueIcon(const QtProperty *property) const
{
    const QtVariantProperty *row = ownRow(property);
    if (!row || row->type != QMetaType::Bool)
        return QIcon();
    // One icon per check state is cached in the mutable members; a null result, as without a
    // QApplication, is retried on the next call.
    QIcon &icon = row->stored.toBool() ? checkedIcon : uncheckedIcon;
    if (icon.isNull())
        icon = checkBoxIcon(row->stored.toBool());
    return icon;
}

bool QtVariantPropertyManager::store(QtVariantProperty *row, const QVariant &value)
{
    QVariant normalised;
    switch (row->type) {
    case QMetaType::Bool: normalised = value.toBool(); break;
    case QMetaType::Int:
        // setAttribute keeps minimum at or below maximum, so qBound gets an ordered range; with
        // 0..10, an input of 15 is stored as 10.
        normalised = qBound(row->attributes.value(minimumKey).toInt(), value.toInt(),
                            row->attributes.value(maximumKey).toInt());
        break;
    case QMetaType::Double:
        normalised = qBound(row->attributes.value(minimumKey).toDouble(), value.toDouble(),
                            row->attributes.value(maximumKey).toDouble());
        break;
    case QMetaType::QString: normalised = value.toString(); break;
    case QMetaType::QPointF: normalised = value.toPointF(); break;
    case QMetaType::QFont: normalised = QVariant::fromValue(value.value<QFont>()); break;
    default:
        if (row->type == enumTypeId()) {
            const int count = row->attributes.value(enumNamesKey).toStringList().size();
            const int index = value.toInt();
            // With three names only 0, 1 and 2 pass, so 3 is refused; with none, only -1 passes.
            if (count == 0 ? index != -1 : (index < 0 || index >= count))
                return false;
            normalised = index;
            break;
        }
        return false;
    }
    // An equal value is refused as well, so callers report only real changes.
    if (row->stored == normalised)
        return false;
    row->stored = normalised;
    return true;
}

void QtVariantPropertyManager::report(QtVariantProperty *row)
{
    emit propertyChanged(row);
    emit valueChanged(row, row->stored);
}

QVariant QtVariantPropertyManager::subRowValue(const QtVariantProperty *compound, int field) const
{
    const QPointF point = compound->stored.toPointF();
    // Both conversions run whatever the field is; only the one matching the field is used. A
    // family missing from the list gives index -1.
    const QFont font = compound->stored.value<QFont>();
    switch (field) {
    case X: return point.x();
    case Y: return point.y();
    case Family: return fontFamilies().indexOf(font.family());
    case PixelSize: return shownPixelSize(font);
    case Bold: return font.bold();
    case Italic: return font.italic();
    case Underline: return font.underline();
    case Strikeout: return font.strikeOut();
    case Kerning: return font.kerning();
    }
    return QVariant();
}

QVariant QtVariantPropertyManager::compoundWith(const QtVariantProperty *compound, int field,
                                                const QVariant &rowValue) const
{
    if (field == X || field == Y) {
        QPointF point = compound->stored.toPointF();
        (field == X ? point.rx() : point.ry()) = rowValue.toDouble();
        return point;
    }
    // The font keeps its point size unless its pixel size is what changed.
    QFont font = compound->stored.value<QFont>();
    switch (field) {
    // An index outside the family list keeps the current family.
    case Family: font.setFamily(fontFamilies().value(rowValue.toInt(), font.family())); break;
    case PixelSize: font.setPixelSize(qMax(1, rowValue.toInt())); break;
    case Bold: font.setBold(rowValue.toBool()); break;
    case Italic: font.setItalic(rowValue.toBool()); break;
    case Underline: font.setUnderline(rowValue.toBool()); break;
    case Strikeout: font.setStrikeOut(rowValue.toBool()); break;
    case Kerning: font.setKerning(rowValue.toBool()); break;
    }
    return QVariant::fromValue(font);
}

void QtVariantPropertyManager::showInSubRows(QtVariantProperty *compound)
{
    const QList<QtVariantProperty *> rows = rowsOf.value(compound);
    for (QtVariantProperty *row : rows) {
        // Each row is refreshed through store, so it reports only if its field really changed. A
        // family index of -1 is refused while names exist, and that row then keeps its old index.
        if (store(row, subRowValue(compound, subRows.value(row).field)))
            report(row);
    }
}

void QtVariantPropertyManager::setValue(QtProperty *property, const QVariant &value)
{
    QtVariantProperty *row = ownRow(property);
    // A refused or unchanged value ends here without any signal.
    if (!row || !store(row, value))
        return;
    const auto sub = subRows.constFind(row);
    if (sub == subRows.constEnd()) {
        // A top-level property refreshes its rows first, so they report before the property
        // itself; a property with no rows finds nothing to refresh.
        showInSubRows(row);
        report(row);
        return;
    }
    report(row);
    QtVariantProperty *compound = sub->compound;
    // For point (1, 2), setting the X row to 5 reports the row, makes the compound (5, 2) and
    // reports it; showInSubRows then finds both rows already equal and stays silent.
    if (store(compound, compoundWith(compound, sub->field, row->stored))) {
        showInSubRows(compound);
        report(compound);
    }
}

void QtVariantPropertyManager::setAttribute(QtProperty *property, const QString &attribute,
                                            const QVariant &value)
{
    QtVariantProperty *row = ownRow(property);
    // Only attributes that newRow created are accepted; any other name, and every attribute of
    // bool, string, font and group rows, is ignored.
    if (!row || !row->attributes.contains(attribute))
        return;
    QVariant &held = row->attributes[attribute];

    if (attribute == enumNamesKey) {
        const QStringList names = value.toStringList();
        if (held.toStringList() == names)
            return;
        held = names;
        // New names reset the index to 0 (or -1 for none) without store, and the row is reported
        // even if its index was already that value.
        row->stored = names.isEmpty() ? -1 : 0;
        emit attributeChanged(row, attribute, held);
        report(row);
        return;
    }

    const bool isRange = attribute == minimumKey || attribute == maximumKey;
    // Range and step values take the row's numeric type; decimals is clamped to 0..13, so 20
    // becomes 13.
    QVariant normalised = row->type == QMetaType::Int ? QVariant(value.toInt()) : QVariant(value.toDouble());
    if (attribute == decimalsKey)
        normalised = qBound(0, value.toInt(), 13);
    if (held == normalised)
        return;
    held = normalised;
    if (isRange) {
        // A bound past the other bound moves it along.
        QVariant &minimum = row->attributes[minimumKey];
        QVariant &maximum = row->attributes[maximumKey];
        // With a range of 0..10, setting the minimum to 15 moves the maximum to 15 too.
        if (attribute == minimumKey && maximum.toDouble() < normalised.toDouble())
            maximum = normalised;
        if (attribute == maximumKey && minimum.toDouble() > normalised.toDouble())
            minimum = normalised;
    }
    if (attribute == decimalsKey) {
        // A point passes its decimals on to its X and Y rows by calling this method again on each.
        const QList<QtVariantProperty *> rows = rowsOf.value(row);
        for (QtVariantProperty *sub : rows)
            setAttribute(sub, attribute, normalised);
    }
    emit attributeChanged(row, attribute, normalised);
    // After a range change store clamps the held value again: with 0..10 and value 8, a new
    // maximum of 5 moves the value to 5 and reports it in full; otherwise only propertyChanged is
    // emitted.
    if (isRange && store(row, row->stored))
        report(row);
    else
        emit propertyChanged(row);
}

const QStringList &QtVariantPropertyManager::fontFamilies() const
{
    // The family list is read once and cached; an empty result is read again on the next call.
    if (families.isEmpty())
        families = QFontDatabase().families();
    return families;
}
