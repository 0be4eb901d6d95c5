/*
 * Prepares a test process to build every kind of item the program knows. The parameter types are
 * made known to Qt's meta-type system first. Then ten shape names are each paired with a singleton
 * factory through MkGraphicsItemFactory::regist. The function is inline, so each test file may
 * include the header.
 */
#ifndef MKTESTPROGRAMITEMTYPES_H
#define MKTESTPROGRAMITEMTYPES_H

#include "Mk2DCodeItemFactory.h"
#include "Mk2DCodeParam.h"
#include "MkBarCodeItemFactory.h"
#include "MkBarCodeParam.h"
#include "MkDrawEngineLib.h"
#include "MkEllipseItemFactory.h"
#include "MkGraphicsItemFactory.h"
#include "MkLineItemFactory.h"
#include "MkPixmapFactory.h"
#include "MkPolygonItemFactory.h"
#include "MkRectItemFactory.h"
#include "MkShapeMetaTypes.h"
#include "MkTdotItemFactory.h"
#include "MkTextItemFactory.h"
#include "MkVecGraphItemFactory.h"

// Registers the parameter meta-types and all ten item factories as the
// program's start-up does, in its order; for tests and tools that link the
// 2D-code, barcode and image libraries.
inline void registerProgramItemTypes()
{
    // Meta-types go in before any factory. qRegisterMetaType with a name lets QVariant and queued
    // connections refer to Mk2DCodeParam and MkBarCodeParam by that string.
    MkShapeMetaTypes::registerTypes();
    qRegisterMetaType<Mk2DCodeParam>("Mk2DCodeParam");
    qRegisterMetaType<MkBarCodeParam>("MkBarCodeParam");

    MkGraphicsItemFactory::regist(ShapeType2String(ShapeType::Rect), MkRectItemFactory::getInstance());
    MkGraphicsItemFactory::regist(ShapeType2String(ShapeType::Ellipse), MkEllipseItemFactory::getInstance());
    MkGraphicsItemFactory::regist(ShapeType2String(ShapeType::Polygon), MkPolygonItemFactory::getInstance());
    MkGraphicsItemFactory::regist(ShapeType2String(ShapeType::Line), MkLineItemFactory::getInstance());
    MkGraphicsItemFactory::regist(ShapeType2String(ShapeType::TDOT), MkTdotItemFactory::getInstance());
    MkGraphicsItemFactory::regist(ShapeType2String(ShapeType::Text), MkTextItemFactory::getInstance());
    // The QRCode name maps to the 2D-code factory, and the next two lines add the barcode and
    // image factories that registerEngineItemFactories leaves out.
    MkGraphicsItemFactory::regist(ShapeType2String(ShapeType::QRCode), Mk2DCodeItemFactory::getInstance());
    MkGraphicsItemFactory::regist(ShapeType2String(ShapeType::BarCode), MkBarCodeItemFactory::getInstance());
    MkGraphicsItemFactory::regist(ShapeType2String(ShapeType::Pixmap), MkPixmapFactory::getInstance());
    MkGraphicsItemFactory::regist(ShapeType2String(ShapeType::VecGraph), MkVecGraphItemFactory::getInstance());
}

#endif // MKTESTPROGRAMITEMTYPES_H
