#ifndef MKSCREENSHOT_H
#define MKSCREENSHOT_H

#include <QDir>
#include <QLayout>
#include <QPixmap>
#include <QWidget>

#ifndef MK_SCREENSHOT_DIR
#error "MK_SCREENSHOT_DIR is set by mk_add_test"
#endif

// Saves what a page or dialog shows as build/screenshots/<name>.png, to be
// looked at as an operator would:
//     QVERIFY(MkScreenshot::save(&dialog, QStringLiteral("login")));
// The widget is grabbed as it stands; it need not be shown.
class MkScreenshot
{
public:
    static QString folder() { return QStringLiteral(MK_SCREENSHOT_DIR); }
    static QString path(const QString &name) { return QDir(folder()).filePath(name + QStringLiteral(".png")); }

    static bool save(QWidget *widget, const QString &name)
    {
        if (!widget || !QDir().mkpath(folder()))
            return false;
        widget->ensurePolished();
        if (widget->layout())
            widget->layout()->activate();
        const QPixmap grab = widget->grab();
        return !grab.isNull() && grab.save(path(name), "PNG");
    }

private:
    MkScreenshot() = delete;
};

#endif // MKSCREENSHOT_H
