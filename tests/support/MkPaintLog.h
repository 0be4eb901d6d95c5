#ifndef MKPAINTLOG_H
#define MKPAINTLOG_H

#include <QEvent>
#include <QObject>
#include <QPaintEvent>
#include <QRegion>
#include <QVector>
#include <QWidget>

// The paint events a widget receives, each one's region (a view of a large
// job paints a band a paint):
//     MkPaintLog paints(view->viewport());
//     ...
//     QVERIFY(paints.count() >= bands);
class MkPaintLog : public QObject
{
public:
    MkPaintLog() = default;
    explicit MkPaintLog(QWidget *widget) { widget->installEventFilter(this); }

    int count() const { return regions.size(); }

    QVector<QRegion> regions;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            regions.append(static_cast<QPaintEvent *>(event)->region());
        return false;
    }
};

#endif // MKPAINTLOG_H
