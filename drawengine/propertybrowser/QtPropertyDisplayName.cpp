/*
 * Maps a property name to the text a tree browser shows. Names in a fixed list are looked up in a
 * hash built once at load time and passed through Qt translation, and any other name comes back
 * unchanged. The list entries are marked with QT_TRANSLATE_NOOP so the translation tools extract
 * them under the same context that translate later uses.
 */
#include "QtPropertyDisplayName.h"

#include <QCoreApplication>
#include <QHash>

namespace {
// The names shown through translation; each is its own source text. Built
// when the library loads and never changed.
const char *const translatedNames[] = {
    QT_TRANSLATE_NOOP("QtTreePropertyBrowserPrivate", "text"),
    QT_TRANSLATE_NOOP("QtTreePropertyBrowserPrivate", "pos"),
    QT_TRANSLATE_NOOP("QtTreePropertyBrowserPrivate", "X"),
    QT_TRANSLATE_NOOP("QtTreePropertyBrowserPrivate", "Y"),
    QT_TRANSLATE_NOOP("QtTreePropertyBrowserPrivate", "fillParam"),
    QT_TRANSLATE_NOOP("QtTreePropertyBrowserPrivate", "fillType"),
    QT_TRANSLATE_NOOP("QtTreePropertyBrowserPrivate", "spac"),
    QT_TRANSLATE_NOOP("QtTreePropertyBrowserPrivate", "angle"),
    QT_TRANSLATE_NOOP("QtTreePropertyBrowserPrivate", "isEnableBorder"),
    QT_TRANSLATE_NOOP("QtTreePropertyBrowserPrivate", "roundingParam"),
    QT_TRANSLATE_NOOP("QtTreePropertyBrowserPrivate", "isEnableRounding"),
    QT_TRANSLATE_NOOP("QtTreePropertyBrowserPrivate", "startAngle"),
    QT_TRANSLATE_NOOP("QtTreePropertyBrowserPrivate", "spanAngle"),
    QT_TRANSLATE_NOOP("QtTreePropertyBrowserPrivate", "diameter"),
    QT_TRANSLATE_NOOP("QtTreePropertyBrowserPrivate", "itemRotate"),
    QT_TRANSLATE_NOOP("QtTreePropertyBrowserPrivate", "font"),
    QT_TRANSLATE_NOOP("QtTreePropertyBrowserPrivate", "Family"),
    QT_TRANSLATE_NOOP("QtTreePropertyBrowserPrivate", "Pixel Size"),
    QT_TRANSLATE_NOOP("QtTreePropertyBrowserPrivate", "Bold"),
    QT_TRANSLATE_NOOP("QtTreePropertyBrowserPrivate", "Italic"),
    QT_TRANSLATE_NOOP("QtTreePropertyBrowserPrivate", "Underline"),
    QT_TRANSLATE_NOOP("QtTreePropertyBrowserPrivate", "Strikeout"),
    QT_TRANSLATE_NOOP("QtTreePropertyBrowserPrivate", "Kerning"),
    QT_TRANSLATE_NOOP("QtTreePropertyBrowserPrivate", "LaserPower"),
    QT_TRANSLATE_NOOP("QtTreePropertyBrowserPrivate", "PulseWidth"),
    QT_TRANSLATE_NOOP("QtTreePropertyBrowserPrivate", "RunSpeed"),
    QT_TRANSLATE_NOOP("QtTreePropertyBrowserPrivate", "LaserFrequency"),
    QT_TRANSLATE_NOOP("QtTreePropertyBrowserPrivate", "OpenDelay"),
    QT_TRANSLATE_NOOP("QtTreePropertyBrowserPrivate", "ShutDelay"),
    QT_TRANSLATE_NOOP("QtTreePropertyBrowserPrivate", "EffectWaitTime"),
    QT_TRANSLATE_NOOP("QtTreePropertyBrowserPrivate", "CornerDelay"),
    QT_TRANSLATE_NOOP("QtTreePropertyBrowserPrivate", "OpenBehind"),
    QT_TRANSLATE_NOOP("QtTreePropertyBrowserPrivate", "ChangeCornerDelay"),
    QT_TRANSLATE_NOOP("QtTreePropertyBrowserPrivate", "MopaPulse"),
    QT_TRANSLATE_NOOP("QtTreePropertyBrowserPrivate", "JumpSpeed"),
    QT_TRANSLATE_NOOP("QtTreePropertyBrowserPrivate", "JumpPosDelay"),
    QT_TRANSLATE_NOOP("QtTreePropertyBrowserPrivate", "FirstJumpDelay"),
    QT_TRANSLATE_NOOP("QtTreePropertyBrowserPrivate", "StartLineDelay"),
    QT_TRANSLATE_NOOP("QtTreePropertyBrowserPrivate", "LineEndsDelay"),
    QT_TRANSLATE_NOOP("QtTreePropertyBrowserPrivate", "ShapeEndDelay"),
    QT_TRANSLATE_NOOP("QtTreePropertyBrowserPrivate", "PointTime"),
    QT_TRANSLATE_NOOP("QtTreePropertyBrowserPrivate", "FJAutoDelay"),
    QT_TRANSLATE_NOOP("QtTreePropertyBrowserPrivate", "TwoDCodeParam"),
    QT_TRANSLATE_NOOP("QtTreePropertyBrowserPrivate", "mode"),
    QT_TRANSLATE_NOOP("QtTreePropertyBrowserPrivate", "version"),
    QT_TRANSLATE_NOOP("QtTreePropertyBrowserPrivate", "mask"),
    QT_TRANSLATE_NOOP("QtTreePropertyBrowserPrivate", "type"),
    QT_TRANSLATE_NOOP("QtTreePropertyBrowserPrivate", "ecc"),
    QT_TRANSLATE_NOOP("QtTreePropertyBrowserPrivate", "xMultiple"),
    QT_TRANSLATE_NOOP("QtTreePropertyBrowserPrivate", "yMultiple"),
    QT_TRANSLATE_NOOP("QtTreePropertyBrowserPrivate", "del"),
    QT_TRANSLATE_NOOP("QtTreePropertyBrowserPrivate", "ratio"),
    QT_TRANSLATE_NOOP("QtTreePropertyBrowserPrivate", "reversal"),
    QT_TRANSLATE_NOOP("QtTreePropertyBrowserPrivate", "shxFont"),
    QT_TRANSLATE_NOOP("QtTreePropertyBrowserPrivate", "zhName"),
    QT_TRANSLATE_NOOP("QtTreePropertyBrowserPrivate", "enName"),
    QT_TRANSLATE_NOOP("QtTreePropertyBrowserPrivate", "height"),
    QT_TRANSLATE_NOOP("QtTreePropertyBrowserPrivate", "fontType"),
    QT_TRANSLATE_NOOP("QtTreePropertyBrowserPrivate", "singleLine"),
    QT_TRANSLATE_NOOP("QtTreePropertyBrowserPrivate", "doubleLine"),
    QT_TRANSLATE_NOOP("QtTreePropertyBrowserPrivate", "lineSpan"),
    QT_TRANSLATE_NOOP("QtTreePropertyBrowserPrivate", "BarCode"),
    QT_TRANSLATE_NOOP("QtTreePropertyBrowserPrivate", "BarCodeType"),
    QT_TRANSLATE_NOOP("QtTreePropertyBrowserPrivate", "Height"),
    QT_TRANSLATE_NOOP("QtTreePropertyBrowserPrivate", "ModuleWid"),
    QT_TRANSLATE_NOOP("QtTreePropertyBrowserPrivate", "Reverse"),
    QT_TRANSLATE_NOOP("QtTreePropertyBrowserPrivate", "HideText"),
    QT_TRANSLATE_NOOP("QtTreePropertyBrowserPrivate", "FontSize"),
    QT_TRANSLATE_NOOP("QtTreePropertyBrowserPrivate", "BarSpaceReverse"),
};

// Keys are QString copies of the entries and values are the entries' own pointers, so the lookup
// hands translate the exact source text. Case counts, so "Height" and "height" become two separate
// keys.
QHash<QString, const char *> buildTable()
{
    QHash<QString, const char *> table;
    // A repeated entry would only overwrite the same key with an equal string, so the table holds
    // one key per distinct name.
    for (const char *name : translatedNames)
        table.insert(QLatin1String(name), name);
    return table;
}

// A namespace-scope constant, filled once by buildTable and only read afterwards.
const QHash<QString, const char *> nameTable = buildTable();
}

QString translatedPropertyName(const QString &name)
{
    // QHash::value returns a null pointer for a name not in the table, and that null is how
    // unknown names are told apart.
    const char *source = nameTable.value(name);
    // For example, "Bold" is found and translated, while "bold" or "Width" misses and is shown
    // exactly as passed in.
    if (!source)
        return name;
    // The context must match the one given to QT_TRANSLATE_NOOP above, or no translation is found.
    // The null disambiguation and -1 ask for the plain, non-plural form. Without an installed
    // translation, Qt returns the source text, so the result equals the name.
    return QCoreApplication::translate("QtTreePropertyBrowserPrivate", source, nullptr, -1);
}
