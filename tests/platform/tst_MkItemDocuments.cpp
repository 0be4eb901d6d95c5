/*
 * An empty Qt Test object whose generated main runs no test slots.
 */
#include <QtTest>
class tst_MkItemDocuments : public QObject { Q_OBJECT };
QTEST_MAIN(tst_MkItemDocuments)
#include "tst_MkItemDocuments.moc"
