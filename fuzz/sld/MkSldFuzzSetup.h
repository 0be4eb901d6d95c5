#ifndef MKSLDFUZZSETUP_H
#define MKSLDFUZZSETUP_H

#include "MkDrawEngineLib.h"
#include "MkEllipseItemFactory.h"
#include "MkGraphicsItemFactory.h"
#include "MkLineItemFactory.h"
#include "MkPolygonItemFactory.h"
#include "MkRectItemFactory.h"
#include "MkShapeMetaTypes.h"
#include "MkTdotItemFactory.h"
#include "MkTextItemFactory.h"
#include "MkVecGraphItemFactory.h"

#include <QApplication>
#include <QNetworkProxy>

// A headless application with the engine's factories registered, as the
// program's start-up leaves it.
inline QApplication *mkSldFuzzApplication()
{
    static int argc = 1;
    static char name[] = "fuzz_sld";
    static char *argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_LOGGING_RULES"))
        qputenv("QT_LOGGING_RULES", "*.debug=false;*.warning=false");
    auto *app = new QApplication(argc, argv);
    // Sources that reach devices must never leave this machine while fuzzing.
    QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::Socks5Proxy, QStringLiteral("127.0.0.1"), 9));
    MkShapeMetaTypes::registerTypes();
    MkGraphicsItemFactory::regist(ShapeType2String(ShapeType::Rect), MkRectItemFactory::getInstance());
    MkGraphicsItemFactory::regist(ShapeType2String(ShapeType::Ellipse), MkEllipseItemFactory::getInstance());
    MkGraphicsItemFactory::regist(ShapeType2String(ShapeType::Polygon), MkPolygonItemFactory::getInstance());
    MkGraphicsItemFactory::regist(ShapeType2String(ShapeType::Line), MkLineItemFactory::getInstance());
    MkGraphicsItemFactory::regist(ShapeType2String(ShapeType::TDOT), MkTdotItemFactory::getInstance());
    MkGraphicsItemFactory::regist(ShapeType2String(ShapeType::Text), MkTextItemFactory::getInstance());
    MkGraphicsItemFactory::regist(ShapeType2String(ShapeType::VecGraph), MkVecGraphItemFactory::getInstance());
    return app;
}

#endif // MKSLDFUZZSETUP_H
