/*
 * Exports the pixmap classes when building the library, imports them elsewhere.
 */
#ifndef MKPIXMAPGLOBAL_H
#define MKPIXMAPGLOBAL_H

#include <QtCore/qglobal.h>

#if defined(MKPIXMAP_LIBRARY)
#define MKPIXMAP_EXPORT Q_DECL_EXPORT
#else
#define MKPIXMAP_EXPORT Q_DECL_IMPORT
#endif

#endif // MKPIXMAPGLOBAL_H
