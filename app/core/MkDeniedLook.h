#ifndef MKDENIEDLOOK_H
#define MKDENIEDLOOK_H

#include <QGraphicsEffect>

// How a control the logged-in account may not use looks, on every page and
// in both languages, whatever its own style sheet draws: text, icon and
// frame in grey, faded.
class MkDeniedLook : public QGraphicsEffect
{
    Q_OBJECT

public:
    explicit MkDeniedLook(QObject *parent = nullptr);

protected:
    void draw(QPainter *painter) override;
};

#endif // MKDENIEDLOOK_H
