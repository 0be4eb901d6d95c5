#ifndef MKQRCODELIB_H
#define MKQRCODELIB_H

#include "MkQRCodeLibGlobal.h"

// The library's own class; it holds nothing.
class MKQRCODELIB_EXPORT MkQRCodeLib
{
public:
    MkQRCodeLib();
    MkQRCodeLib &operator=(const MkQRCodeLib &other);
    MkQRCodeLib &operator=(MkQRCodeLib &&other) noexcept;
};

#endif // MKQRCODELIB_H
