#ifndef MKDOTCODE_H
#define MKDOTCODE_H

#include "Mk2DCode.h"

// DotCode. Zint chooses the size; its modules are read from the symbol's
// module rows, not from the dotted raster.
class MkDotCode : public Mk2DCode
{
public:
    MkDotCode(std::string text, int version);

    bool encode() override;
};

#endif // MKDOTCODE_H
