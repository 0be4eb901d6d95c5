#ifndef MKITEMSCREENSHOT_H
#define MKITEMSCREENSHOT_H

#include <QDir>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QWidget>

// Saves the widget's grab as build/screenshots/<name>.png.
inline bool saveScreenshot(QWidget *widget, const QString &name)
{
    const QDir dir(QStringLiteral(MK_SCREENSHOT_DIR));
    return dir.mkpath(QStringLiteral(".")) && widget->grab().save(dir.filePath(name + QStringLiteral(".png")));
}

// Shows the scene's items in a view, as the canvas does, and saves its grab.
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
    return saveScreenshot(&view, name);
}

#endif // MKITEMSCREENSHOT_H
