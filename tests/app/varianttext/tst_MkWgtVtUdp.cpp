/*
 * Checks the UDP settings page against an MkUdpSource: the fields it fills from a fresh source, an
 * apply that binds on loopback and then yields received text, fields that apply refuses along with
 * their messages, and apply with no source at all. Each test builds its own page and source and
 * calls setSource before it reads or applies any field.
 */
#include "MkScreenshot.h"
#include "MkSlotNameGuard.h"
#include "MkTestWait.h"
#include "MkUdpSource.h"
#include "MkWgtVtUdp.h"

#include <QLineEdit>
#include <QUdpSocket>
#include <QtTest>

// The UDP page binding its source on the loopback interface.
class tst_MkWgtVtUdp : public QObject
{
    Q_OBJECT

private:
    // Finds a line edit of the page by object name; a misspelt name gives a null pointer.
    static QLineEdit *field(QWidget &page, const char *name) { return page.findChild<QLineEdit *>(QLatin1String(name)); }

    static int freePort()
    {
        // Binding to port 0 lets the system choose a free port, and the probe socket closes when
        // it goes out of scope, which leaves the port for the source. If binding fails, localPort
        // gives 0, and the caller's port check then reports it.
        QUdpSocket probe;
        if (!probe.bind(QHostAddress(QHostAddress::LocalHost), 0))
            qWarning() << probe.errorString();
        return probe.localPort();
    }

private slots:
    void aNewSourceShowsItsDefaults()
    {
        MkSlotNameGuard slotNames;
        MkWgtVtUdp page;
        MkUdpSource source;
        page.setSource(&source);
        QStringList texts;
        // The four IP parts come first, then the port, buffer, separator, reply, clean and index
        // fields, in the same order as the expected list below.
        for (const char *name : {"ipEdit", "ipEdit_2", "ipEdit_3", "ipEdit_4", "portEdit", "bufferEdit", "separateEdit",
                                 "replyEdit", "cleanEdit", "indexEdit"})
            texts << field(page, name)->text();
        QCOMPARE(texts, QStringList({"127", "0", "0", "1", "8080", "256", ".", "ok", "clean", "1"}));
        QVERIFY(MkScreenshot::save(&page, QStringLiteral("variant-text-udp")));
    }

    // Empty IP parts count as 0: the source binds 127.0.0.1 and receives.
    void bindsAndReceives()
    {
        MkWgtVtUdp page;
        MkUdpSource source;
        page.setSource(&source);
        const int port = freePort();
        QVERIFY2(port >= 1024, qPrintable(QString::number(port)));
        // Clearing the second and third IP parts leaves 127, empty, empty, 1, which the source
        // takes as 127.0.0.1.
        field(page, "ipEdit_2")->clear();
        field(page, "ipEdit_3")->clear();
        field(page, "portEdit")->setText(QString::number(port));
        // Index 2 with the default separator "." makes the test expect B from the payload A.B.
        field(page, "indexEdit")->setText(QStringLiteral("2"));
        QVERIFY2(page.apply(), qPrintable(page.errorString()));
        QCOMPARE(source.getUrl(), QUrl(QStringLiteral("//127.0.0.1:%1").arg(port)));
        QCOMPARE(source.getHomologNo(), 2);

        QUdpSocket sender;
        sender.writeDatagram(QByteArray("\x02" "A.B\x03"), QHostAddress::LocalHost, quint16(port));
        // The datagram arrives asynchronously, so the check is retried until it matches or the
        // long wait runs out.
        QTRY_COMPARE_WITH_TIMEOUT(source.getNext(), QStringLiteral("B"), MkTestWait::LongMs);
    }

    void refusedFields_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("error");
        QTest::newRow("any address") << "ipEdit" << "0" << "ip error";
        QTest::newRow("port 1023") << "portEdit" << "1023" << "port error, please port index between 1024 and 65535";
        QTest::newRow("empty index") << "indexEdit" << "" << "index error, please enter index greater than zero";
    }

    void refusedFields()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QString, error);
        MkWgtVtUdp page;
        MkUdpSource source;
        page.setSource(&source);
        // The separator is changed as well, so the getSeparate check shows that a refused apply
        // writes none of the fields to the source and leaves it closed.
        field(page, "separateEdit")->setText(QStringLiteral(","));
        field(page, qPrintable(name))->setText(text);
        QVERIFY(!page.apply());
        QCOMPARE(page.errorString(), error);
        QCOMPARE(source.getSeparate(), QStringLiteral("."));
        QVERIFY(!source.isOpen());
    }

    void applyWithoutASourceSaysWhy()
    {
        MkWgtVtUdp page;
        // Without setSource, apply fails and gives its reason instead of touching a source.
        QVERIFY(!page.apply());
        QCOMPARE(page.errorString(), QStringLiteral("No UDP source to bind"));
    }
};

QTEST_MAIN(tst_MkWgtVtUdp)
#include "tst_MkWgtVtUdp.moc"
