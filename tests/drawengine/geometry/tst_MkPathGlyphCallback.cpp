/*
 * Tests the glyph callback that gathers strokes from glBegin, glVertex2d and glEnd calls into one
 * QPainterPath per character, closed by next(). Each glBegin starts a subpath at its first vertex,
 * and later vertices draw lines. In these cases y becomes 200 minus y, so (10, 20) lands at (10,
 * 180).
 */
#include "MkPathGlyphCallback.h"

#include <QtTest>

class tst_MkPathGlyphCallback : public QObject
{
    Q_OBJECT
private slots:
    void strokesBecomeOnePathPerCharacterMirroredAboutTheBaseline()
    {
        MkPathGlyphCallback cb;
        cb.glBegin();
        cb.glVertex2d(0, 0);
        cb.glVertex2d(10, 20);
        cb.glEnd();
        // This stroke has no glEnd, yet next() still keeps it in the first character's path.
        cb.glBegin();
        cb.glVertex2d(5, 100);
        cb.glVertex2d(5, 150);
        cb.next();
        cb.glBegin();
        cb.glVertex2d(1, 1);
        cb.next();

        const QVector<QPainterPath> &paths = cb.getPath();
        QCOMPARE(paths.size(), 2);
        const QPainterPath &first = paths.at(0);
        QCOMPARE(first.elementCount(), 4);
        QVERIFY(first.elementAt(0).isMoveTo());
        QCOMPARE(QPointF(first.elementAt(0)), QPointF(0, 200));
        QVERIFY(first.elementAt(1).isLineTo());
        QCOMPARE(QPointF(first.elementAt(1)), QPointF(10, 180));
        QVERIFY(first.elementAt(2).isMoveTo());
        QCOMPARE(QPointF(first.elementAt(2)), QPointF(5, 100));
        QCOMPARE(QPointF(first.elementAt(3)), QPointF(5, 50));
        QCOMPARE(paths.at(1).elementCount(), 1);
        QCOMPARE(QPointF(paths.at(1).elementAt(0)), QPointF(1, 199));
    }

    void copiesKeepTheirOwnPaths()
    {
        MkPathGlyphCallback cb;
        cb.glBegin();
        cb.glVertex2d(0, 0);
        cb.next();
        // The copy owns its path list: its extra character leaves the original at one.
        MkPathGlyphCallback copy = cb;
        copy.glBegin();
        copy.glVertex2d(3, 3);
        copy.next();
        QCOMPARE(cb.getPath().size(), 1);
        QCOMPARE(copy.getPath().size(), 2);
    }
};

QTEST_GUILESS_MAIN(tst_MkPathGlyphCallback)
#include "tst_MkPathGlyphCallback.moc"
