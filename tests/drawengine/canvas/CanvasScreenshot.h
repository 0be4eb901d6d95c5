#ifndef CANVASSCREENSHOT_H
#define CANVASSCREENSHOT_H

#include <QCoreApplication>
#include <QDir>
#include <QWidget>

// Saves a grab of the widget as build/screenshots/<name>.png.
inline bool saveScreenshot(QWidget *widget, const QString &name)
{
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots");
    QDir().mkpath(folder);
    return widget->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

#endif // CANVASSCREENSHOT_H
