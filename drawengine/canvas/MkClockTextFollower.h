#ifndef MKCLOCKTEXTFOLLOWER_H
#define MKCLOCKTEXTFOLLOWER_H

#include "MkDrawEngineLibGlobal.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class MkAbstractGraphicsTextItem;
class MkVariantText;
class QGraphicsScene;
class QTimer;

// Keeps the text items whose variable text reads the clock (a date, a time,
// a work shift) showing the value their next mark takes as the project's
// clock (MkClock) passes a minute, or is set forward or back. The clock is
// looked at once a second; once its minute changed, the texts are worked
// out (nothing is taken) and those whose value differs are reported. Only
// the items given, and of them those in the scene, are ever looked at, so a
// large job costs no more than its clock-fed texts.
class MKDRAWENGINELIB_EXPORT MkClockTextFollower : public QObject
{
    Q_OBJECT

public:
    static const int intervalMs = 1000;

    explicit MkClockTextFollower(QGraphicsScene *scene, QObject *parent = nullptr);

    // The items to follow: of these, those whose variable text in use reads
    // the clock. They show this minute's values already.
    void setTexts(const QList<MkAbstractGraphicsTextItem *> &texts);
    // The items followed.
    QList<MkAbstractGraphicsTextItem *> texts() const;
    // Asked before a minute's texts are worked out; while it says no (a mark
    // runs, a job is on its way), they are worked out at a later look.
    void setGate(std::function<bool()> gate);
    // The items followed that show another value than their next mark takes.
    QList<MkAbstractGraphicsTextItem *> stale() const;

    static bool readsTheClock(const MkVariantText &text);

signals:
    // A minute of the clock passed: these items show another value than
    // their next mark takes.
    void sigStale(const QList<MkAbstractGraphicsTextItem *> &items);

private:
    void look();

    QPointer<QGraphicsScene> scene;
    QTimer *timer;
    std::function<bool()> gate;
    QList<QPointer<MkAbstractGraphicsTextItem>> followed;
    // The minute of the clock whose values the items show.
    QDateTime shownMinute;
};

#endif // MKCLOCKTEXTFOLLOWER_H
