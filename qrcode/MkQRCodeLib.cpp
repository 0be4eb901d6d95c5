/*
 * Defaulted constructor and assignments of the library class, which holds no data.
 */
#include "MkQRCodeLib.h"

MkQRCodeLib::MkQRCodeLib() = default;

MkQRCodeLib &MkQRCodeLib::operator=(const MkQRCodeLib &) = default;

MkQRCodeLib &MkQRCodeLib::operator=(MkQRCodeLib &&) noexcept = default;
