/*
 * Registers seven engine item factories with MkGraphicsItemFactory, each under the string that
 * ShapeType2String gives for its shape type. It serves tests that link only the drawing engine.
 * The function is inline, so several test files can include the header without duplicate
 * definitions.
 */
#ifndef MKTESTITEMFACTORIES_H
#define MKTESTITEMFACTORIES_H

#include "MkDrawEngineLib.h"
#include "MkEllipseItemFactory.h"
#include "MkGraphicsItemFactory.h"
#include "MkLineItemFactory.h"
#include "MkPolygonItemFactory.h"
#include "MkRectItemFactory.h"
#include "MkTdotItemFactory.h"
#include "MkTextItemFactory.h"
#include "MkVecGraphItemFactory.h"

// Registers the engine's item factories as the program does at start-up.
inline void registerEngineItemFactories()
{
    // A shape type not listed here, such as QRCode, BarCode or Pixmap, gets no factory from this
    // helper.
    MkGraphicsItemFactory::regist(ShapeType2String(ShapeType::Rect), MkRectItemFactory::getInstance());
    MkGraphicsItemFactory::regist(ShapeType2String(ShapeType::Ellipse), MkEllipseItemFactory::getInstance());
    MkGraphicsItemFactory::regist(ShapeType2String(ShapeType::Polygon), MkPolygonItemFactory::getInstance());
    MkGraphicsItemFactory::regist(ShapeType2String(ShapeType::Line), MkLineItemFactory::getInstance());
    MkGraphicsItemFactory::regist(ShapeType2String(ShapeType::TDOT), MkTdotItemFactory::getInstance());
    MkGraphicsItemFactory::regist(ShapeType2String(ShapeType::Text), MkTextItemFactory::getInstance());
    MkGraphicsItemFactory::regist(ShapeType2String(ShapeType::VecGraph), MkVecGraphItemFactory::getInstance());
}

#endif // MKTESTITEMFACTORIES_H
