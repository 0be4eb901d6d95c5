#ifndef MKSCENESCREENSHOT_H
#define MKSCENESCREENSHOT_H

#include "MkScreenshot.h"

#include <QGraphicsScene>
#include <QGraphicsView>

// Shows the scene's items in a view, as the canvas does, and saves its grab
// as build/screenshots/<name>.png.
inline bool saveSceneScreenshot(QGraphicsScene &scene, const QString &name)
{
    QGraphicsView view(&scene);
    view.setBackgroundBrush(Qt::white);
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.resize(640, 400);
    const QRectF items = scene.itemsBoundingRect().adjusted(-20, -20, 20, 20);
    view.setSceneRect(items);
    view.fitInView(items, Qt::KeepAspectRatio);
    return MkScreenshot::save(&view, name);
}

#endif // MKSCENESCREENSHOT_H
