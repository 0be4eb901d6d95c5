#ifndef MKJOBVALUES_H
#define MKJOBVALUES_H

#include "MkDrawEngineLibGlobal.h"

#include <QCoreApplication>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

class MkAbstractGraphicsItem;
class MkVariantText;

// The values a job takes from its texts' sources: each text item advances
// its variable text once for the job (take), and the job keeps what it took
// once it went out (keep) or gives it all back when it ends before (giveBack),
// so that the next job takes the same serial numbers, lines and device values.
// And the device values a refused job leaves at the heads of their queues,
// held there by name until the operator sets them aside:
//     values.noteRefused(items);   // the items a refusal names
//     values.refused(true);        // their device values are held
//     values.take(items);
//     if (sent) values.keep(); else values.giveBack();
class MKDRAWENGINELIB_EXPORT MkJobValues
{
    Q_DECLARE_TR_FUNCTIONS(MkJobValues)

public:
    // A device value at the head of its queue in an item that made a job
    // refused: it waits there, never skipped by itself.
    struct HeldValue
    {
        QPointer<MkAbstractGraphicsItem> item;
        int source = -1;
        // The source as the log names it ("TcpServer 6001").
        QString sourceName;
        QString value;
    };

    // The text items among items advance their variable texts for a job;
    // nothing while a job's values are held already.
    void take(const QList<MkAbstractGraphicsItem *> &items);
    // Whether a job holds values it took and has neither kept nor given back.
    bool holds() const;
    // The items whose texts advanced for the job held, those still there.
    QList<MkAbstractGraphicsItem *> items() const;
    // The job went out: what it took is used (MkVariantText::keep).
    void keep();
    // The job ended before it went out: every text gives back what it took.
    void giveBack();
    // One line naming what a job took from each counting source (serial
    // numbers, file lines, device values cut for the log), for the log of
    // the job stored in jobFile; empty when it took nothing that counts.
    static QString takenLine(const QString &jobFile, const QList<MkAbstractGraphicsItem *> &items);

    // A counting source of an item, as closing names what the job's file
    // did not take: its device values waiting, or its numbers.
    struct CountingSource
    {
        MkAbstractGraphicsItem *item = nullptr;
        // As the log names it ("Udp 127.0.0.1:6002").
        QString sourceName;
        // Values a device sent that wait in its queue; -1: a source of
        // numbers (serial numbers, lines of a file).
        int deviceValues = -1;
    };
    static QList<CountingSource> countingSources(const QList<MkAbstractGraphicsItem *> &items);
    // What of item's counting sources a next start would not find where
    // they stand, reading stored: the variable text item's job file holds
    // of it (null: none). A device's values waiting that stored does not
    // hold, their number; a source of numbers whose place stored holds
    // another (-1: numbers a job took may come again). A source stored
    // holds none of, at its place, holds no number; all its device values
    // are named.
    static QList<CountingSource> notHeld(MkAbstractGraphicsItem *item, MkVariantText *stored);

    // The device texts a job cannot take a value from now: a text with no
    // value the mark may take (none came, or none is on the disk yet), or
    // one of several texts sharing a device whose next value is not of the
    // frame the others take next (a frame is one part). holders: the
    // items whose values stand for that frame, which the refusal holds.
    struct DeviceGap
    {
        MkAbstractGraphicsItem *item = nullptr;
        // As the log names it ("TcpServer 6001").
        QString sourceName;
        // The device holds a frame, of which this text has no field.
        bool otherFrame = false;
    };
    struct DeviceCheck
    {
        QList<DeviceGap> gaps;
        QList<MkAbstractGraphicsItem *> holders;
    };
    static DeviceCheck checkDevices(const QList<MkAbstractGraphicsItem *> &items);
    // The sources of the items' texts whose next value is still being read
    // beside the screen (a workbook: MkAbstractDataSource::isWaiting), as
    // the log names them; a job that would take from them is refused.
    static QStringList waitingSources(const QList<MkAbstractGraphicsItem *> &items);
    // How such a refusal is worded.
    static QString waitingText(const QStringList &sources);

    // The items the next refusal names as its cause.
    void noteRefused(const QList<MkAbstractGraphicsItem *> &items);
    // A job was refused: by the items noted (byNotedItems), whose device
    // values now at the heads of their queues are held; otherwise nothing
    // is held. The items noted are forgotten either way.
    void refused(bool byNotedItems);
    void clearHeld();
    QList<HeldValue> heldValues() const;
    // Drops the held values from the heads of their queues (each source logs
    // it), so that the next job takes the values behind them; the number set
    // aside. One taken meanwhile is not there any more.
    int setAsideHeld();
    // How a held value is named to the operator: the value, cut when long,
    // and its source.
    static QString heldValueText(const HeldValue &held);
    // Each of them so named, one after the other.
    static QString heldValuesText(const QList<HeldValue> &values);

private:
    // The job holds nothing any more.
    void release();

    QList<QPointer<MkAbstractGraphicsItem>> taken;
    bool holding = false;
    QList<QPointer<MkAbstractGraphicsItem>> refusedItems;
    QList<HeldValue> held;
};

#endif // MKJOBVALUES_H
