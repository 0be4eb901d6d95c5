/*
 * Holds the settings of one 2D code. The defaults are zeros, single multiples, a ratio of 1 and no
 * inversion. Equality compares all ten fields, ratio by exact value. The mode names follow the
 * mode indices 0 to 4.
 */
#include "Mk2DCodeParam.h"

#include <QObject>

Mk2DCodeParam::Mk2DCodeParam()
    : mode(0)
    , version(0)
    , mask(0)
    , type(0)
    , ecc(0)
    , xMultiple(1)
    , yMultiple(1)
    , del(0)
    , ratio(1.0)
    , reversal(false)
{
}

bool Mk2DCodeParam::operator==(const Mk2DCodeParam &other) const
{
    return mode == other.mode && version == other.version && mask == other.mask
        && type == other.type && ecc == other.ecc && xMultiple == other.xMultiple
        && yMultiple == other.yMultiple && del == other.del && ratio == other.ratio
        && reversal == other.reversal;
}

bool Mk2DCodeParam::operator!=(const Mk2DCodeParam &other) const
{
    return !(*this == other);
}

QStringList Mk2DCodeParam::modeNames()
{
    return {QObject::tr("OutLine"), QObject::tr("Rectangle"), QObject::tr("Ellipse"),
            QObject::tr("Point"), QObject::tr("Line")};
}

QString Mk2DCodeParam::automaticName()
{
    return QObject::tr("Defualt");
}
