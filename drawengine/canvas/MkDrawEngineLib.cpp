/*
 * Maps shape types to the stable names used by the item factory and the stream reader, and to
 * translated display names. It also keeps a fixed table of pen colours. ShapeType2String returns
 * "unknown" for any value outside the enum, which the document reader treats as damage. Only known
 * names are translated, and pen colours are parsed once and picked by a 1-based id.
 */
#include "MkDrawEngineLib.h"

#include <QCoreApplication>

MkDrawEngineLib::MkDrawEngineLib() = default;

const char *ShapeType2String(ShapeType type)
{
    switch (type) {
    case ShapeType::Rect: return "Rect";
    case ShapeType::Line: return "Line";
    case ShapeType::Ellipse: return "Ellipse";
    case ShapeType::Point: return "Point";
    case ShapeType::Polygon: return "Polygon";
    case ShapeType::Text: return "Text";
    case ShapeType::QRCode: return "QRCode";
    case ShapeType::BarCode: return "BarCode";
    case ShapeType::Pixmap: return "Pixmap";
    case ShapeType::TDOT: return "TDOT";
    case ShapeType::VecGraph: return "VecGraph";
    case ShapeType::None: return "None";
    }
    // Reached only by a value cast from a byte that names no enumerator.
    return "unknown";
}

namespace {
// QT_TRANSLATE_NOOP only marks the names for translation. The "ShapeType" context must match the
// translate call below.
const char *const shapeTypeNames[] = {
    QT_TRANSLATE_NOOP("ShapeType", "Rect"),     QT_TRANSLATE_NOOP("ShapeType", "Line"),
    QT_TRANSLATE_NOOP("ShapeType", "Ellipse"),  QT_TRANSLATE_NOOP("ShapeType", "Point"),
    QT_TRANSLATE_NOOP("ShapeType", "Polygon"),  QT_TRANSLATE_NOOP("ShapeType", "Text"),
    QT_TRANSLATE_NOOP("ShapeType", "QRCode"),   QT_TRANSLATE_NOOP("ShapeType", "BarCode"),
    QT_TRANSLATE_NOOP("ShapeType", "Pixmap"),   QT_TRANSLATE_NOOP("ShapeType", "TDOT"),
    QT_TRANSLATE_NOOP("ShapeType", "VecGraph"), QT_TRANSLATE_NOOP("ShapeType", "None")};
} // namespace

QString ShapeTypeDisplayName(const QString &name)
{
    for (const char *known : shapeTypeNames) {
        if (name == QLatin1String(known))
            return QCoreApplication::translate("ShapeType", known);
    }
    // A name that is not in the table is returned unchanged, untranslated.
    return name;
}

QString ShapeTypeDisplayName(ShapeType type)
{
    return ShapeTypeDisplayName(QString::fromLatin1(ShapeType2String(type)));
}

namespace {
const QStringList penColorTable = {
    QStringLiteral("black"), QStringLiteral("blue"), QStringLiteral("cyan"),
    QStringLiteral("goldenrod"), QStringLiteral("navy"), QStringLiteral("green"),
    QStringLiteral("grey"), QStringLiteral("khaki"), QStringLiteral("magenta"),
    QStringLiteral("orange"), QStringLiteral("orchid"), QStringLiteral("red"),
    QStringLiteral("salmon"), QStringLiteral("turquoise"), QStringLiteral("yellow"),
    QStringLiteral("fuchsia")
};
}

const QStringList &MkPenColorTable()
{
    return penColorTable;
}

QColor MkPenColor(int penId)
{
    // Parsed once: every item asks for its colour each time it is painted.
    static const QVector<QColor> colors = [] {
        QVector<QColor> parsed;
        for (const QString &name : penColorTable)
            parsed.append(QColor(name));
        return parsed;
    }();
    // Pen ids are 1-based: 1 gives black, and 0 or less is clamped to black. 17 or more gives
    // fuchsia, the sixteenth colour.
    return colors.at(qBound(0, penId - 1, colors.size() - 1));
}
