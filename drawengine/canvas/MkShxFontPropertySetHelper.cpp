/*
 * Builds property-browser rows for an SHX font pair: two enum rows for the big-font and
 * regular-font names, and a double row for height. rows() is rebuilt on each call, so the lists
 * from MkShxFontManager are fetched again every time. Enum values are list indices, turned into
 * stored names on the way in and found again from the names on the way out. Choosing either name
 * rebinds the parser to both names. The four overrides each build the rows and pass on to add,
 * edited, show or read.
 */
#include "MkShxFontPropertySetHelper.h"

#include "MkPropertySetRows.h"
#include "MkShxFontManager.h"
#include "MkShxFontParam.h"

#include <QCoreApplication>

namespace {
using Rows = MkPropertySetRows<MkShxFontParam>;
using FontList = const std::vector<std::string> &(*)();

// List order is kept, so enum label i matches entry i of the font list.
QStringList names(FontList fonts)
{
    QStringList result;
    for (const std::string &name : fonts())
        result.append(QString::fromLocal8Bit(name.c_str()));
    return result;
}

// The index of a name in a font list, compared as local 8-bit bytes; invalid
// when the name is not there.
QVariant indexOf(FontList fonts, const QString &name)
{
    const std::vector<std::string> &list = fonts();
    // Names are compared as local 8-bit bytes, the form the list holds. The first match wins when
    // a name appears twice.
    const std::string bytes = name.toLocal8Bit().toStdString();
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i] == bytes)
            return int(i);
    }
    return QVariant();
}

void bindParser(MkShxFontParam &r)
{
    // Both names go to the parser each time, so changing one name also rebinds with the other,
    // current name.
    r.parser.init(r.enName.toLocal8Bit().constData(), r.zhName.toLocal8Bit().constData());
    r.parser.setTextHeight(r.height);
}

// Stores the name at the index when the list has it, and binds the pair.
void setName(FontList fonts, QString &field, MkShxFontParam &r, const QVariant &v)
{
    const std::vector<std::string> &list = fonts();
    const int i = v.toInt();
    // An index outside the list, such as -1 from an invalid value, leaves both the name and the
    // parser unchanged.
    if (i < 0 || size_t(i) >= list.size())
        return;
    field = QString::fromLocal8Bit(list[size_t(i)].c_str());
    bindParser(r);
}

Rows rows()
{
    return Rows({
        { QStringLiteral("zhName"), QtVariantPropertyManager::enumTypeId(),
          [](const MkShxFontParam &r) { return indexOf(MkShxFontManager::bigFonts, r.zhName); },
          [](MkShxFontParam &r, const QVariant &v) { setName(MkShxFontManager::bigFonts, r.zhName, r, v); },
          names(MkShxFontManager::bigFonts) },
        { QStringLiteral("enName"), QtVariantPropertyManager::enumTypeId(),
          [](const MkShxFontParam &r) { return indexOf(MkShxFontManager::regFonts, r.enName); },
          [](MkShxFontParam &r, const QVariant &v) { setName(MkShxFontManager::regFonts, r.enName, r, v); },
          names(MkShxFontManager::regFonts) },
        { QStringLiteral("height"), QMetaType::Double,
          [](const MkShxFontParam &r) -> QVariant { return r.height; },
          [](MkShxFontParam &r, const QVariant &v) {
              r.height = v.toDouble();
              // Only the text height is passed on; the parser is not rebound to the font files.
              r.parser.setTextHeight(r.height);
          } },
    });
}
}

MkShxFontPropertySetHelper::MkShxFontPropertySetHelper(QtVariantPropertyManager *manager)
    : MkAbstractPropertySetHelper(manager)
{
}

MkShxFontPropertySetHelper::MkShxFontPropertySetHelper(const MkShxFontPropertySetHelper &other) = default;
MkShxFontPropertySetHelper &
MkShxFontPropertySetHelper::operator=(const MkShxFontPropertySetHelper &other) = default;
MkShxFontPropertySetHelper::~MkShxFontPropertySetHelper() = default;

void MkShxFontPropertySetHelper::addProperty(const QObject *object, const QMetaProperty &property,
                                             QtVariantProperty *parent)
{
    // The starting values come from the object's current property value.
    rows().add(manager, parent, property.read(object).value<MkShxFontParam>());
}

QVariant MkShxFontPropertySetHelper::valueChanged(const QObject *object, const QMetaProperty &property,
                                                  const QString &name, const QVariant &value)
{
    // The new value is worked out from the object's current value with the one edited row applied.
    return rows().edited(object->property(property.name()).value<MkShxFontParam>(), name, value);
}

void MkShxFontPropertySetHelper::setValue(QtVariantProperty *parent, const QVariant &value)
{
    rows().show(parent, value.value<MkShxFontParam>());
}

QVariant MkShxFontPropertySetHelper::getValue(QtVariantProperty *parent)
{
    return QVariant::fromValue(rows().read(parent));
}
