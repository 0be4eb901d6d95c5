/*
 * An empty Qt Test object whose generated main runs no test slots.
 */
#include <QtTest>
class tst_MkPixmap : public QObject { Q_OBJECT };
QTEST_MAIN(tst_MkPixmap)
#include "tst_MkPixmap.moc"
