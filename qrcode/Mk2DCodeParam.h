#ifndef MK2DCODEPARAM_H
#define MK2DCODEPARAM_H

#include "MkQRCodeLibGlobal.h"

#include <QMetaType>
#include <QStringList>

// Every setting of one 2D code. Fields take any value; the shape and the
// encoders bring them into range where they are used.
class MKQRCODELIB_EXPORT Mk2DCodeParam
{
public:
    Mk2DCodeParam();

    bool operator==(const Mk2DCodeParam &other) const;
    bool operator!=(const Mk2DCodeParam &other) const;

    // What the 2D-code editor lists, in the operator's language: the five
    // drawing modes by index, and the name of the encoder's own choice of
    // version, mask or error correction.
    static QStringList modeNames();
    static QString automaticName();

    int mode;      // 0 outline, 1 rectangles, 2 ellipses, 3 points, 4 lines
    int version;   // symbol version or size; 0 lets the encoder choose
    int mask;      // 0 automatic; QR Code 1 to 8, Han Xin Code 1 to 4
    int type;      // 0 QR, 1 Data Matrix, 2 GS1 Data Matrix, 3 Aztec, 4 Han Xin, 5 DotCode
    int ecc;       // 1 to 4; other values let the encoder choose
    int xMultiple; // parts per module across
    int yMultiple; // parts per module downwards
    int del;       // side in modules of the blank centre square
    double ratio;  // module shape size relative to the module pitch
    bool reversal; // inverted code inside a one-module border
};

Q_DECLARE_METATYPE(Mk2DCodeParam)

#endif // MK2DCODEPARAM_H
