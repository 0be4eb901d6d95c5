/*
 * Tests the TCP page, which holds two connection forms: "tab" for client mode and "tab_2" for
 * server mode. The tab that is current when apply() runs decides whether the source becomes a
 * client or a listener. The form's own field checks, getPortParam and setPortParam, are also
 * tested on a bare form with a table of addresses, ports and indexes. The peers are QTcpServer and
 * QTcpSocket objects on the loopback interface, and closedPort() supplies ports that nothing
 * listens on. A listener is also saved, loaded back and reopened on the same port.
 */
#include "MkScreenshot.h"
#include "MkSlotNameGuard.h"
#include "MkTcpSource.h"
#include "MkVariantText.h"
#include "MkWgtVtNetPort.h"
#include "MkWgtVtTcp.h"

#include <QLineEdit>
#include <QTabWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include <memory>

// The TCP page against peers on the loopback interface.
class tst_MkWgtVtTcp : public QObject
{
    Q_OBJECT

private:
    // Looks a form's line edit up by its object name.
    static QLineEdit *field(QWidget &form, const char *name) { return form.findChild<QLineEdit *>(QLatin1String(name)); }

    // Collects the texts in a fixed order: the four address parts, the port, buffer, separator,
    // reply, clean text and index.
    static QStringList shown(QWidget &form)
    {
        QStringList texts;
        for (const char *name : {"ipEdit", "ipEdit_2", "ipEdit_3", "ipEdit_4", "portEdit", "bufferEdit", "separateEdit",
                                 "replyEdit", "cleanEdit", "indexEdit"})
            texts << field(form, name)->text();
        return texts;
    }

    static void setPort(QWidget &form, int port) { field(form, "portEdit")->setText(QString::number(port)); }

    // A port nothing listens on.
    static int closedPort()
    {
        // The server listens on a port the system picks and closes it when it is destroyed, so the
        // port is free once this returns.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost);
        return probe.serverPort();
    }

private slots:
    void aNewSourceShowsItsDefaultsOnBothTabs()
    {
        MkSlotNameGuard slotNames;
        MkWgtVtTcp page;
        MkTcpSource source;
        page.setSource(&source);
        // Both tabs start from the same defaults, with the client tab current.
        const QStringList defaults{"127", "0", "0", "1", "8080", "256", ".", "ok", "clean", "1"};
        QCOMPARE(shown(*page.findChild<MkWgtVtNetPort *>("tab")), defaults);
        QCOMPARE(shown(*page.findChild<MkWgtVtNetPort *>("tab_2")), defaults);
        QCOMPARE(page.findChild<QTabWidget *>("tabWidget")->currentIndex(), 0);
        QVERIFY(MkScreenshot::save(&page, QStringLiteral("variant-text-tcp")));
    }

    void theFormChecksItsFields_data()
    {
        QTest::addColumn<QStringList>("ip");
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("index");
        QTest::addColumn<QString>("result");
        // The result column holds host:port when the form accepts its fields, and the error text
        // when it refuses them.
        const QStringList local{"127", "0", "0", "1"};
        QTest::newRow("any address") << QStringList{"0", "0", "0", "0"} << "5000" << "1" << "ip error";
        QTest::newRow("part above 255") << QStringList{"127", "0", "256", "1"} << "5000" << "1" << "ip error";
        // Port 1023 is just below the allowed range and 1024 is the lowest port accepted.
        QTest::newRow("port 1023") << local << "1023" << "1" << "port error, please port index between 1024 and 65535";
        QTest::newRow("port 1024") << local << "1024" << "1" << "127.0.0.1:1024";
        QTest::newRow("empty index") << local << "5000" << "" << "index error, please enter index greater than zero";
        // Empty address parts count as 0, so 10, "", "", 7 gives 10.0.0.7.
        QTest::newRow("empty parts are 0") << QStringList{"10", "", "", "7"} << "5000" << "2" << "10.0.0.7:5000";
        // Leading zeros are read as decimal: "010" gives 10 and "08" gives 8.
        QTest::newRow("leading zeros are decimal") << QStringList{"10", "010", "0", "08"} << "5000" << "2"
                                                   << "10.10.0.8:5000";
    }

    void theFormChecksItsFields()
    {
        QFETCH(QStringList, ip);
        QFETCH(QString, port);
        QFETCH(QString, index);
        QFETCH(QString, result);
        MkWgtVtNetPort form;
        const char *parts[] = {"ipEdit", "ipEdit_2", "ipEdit_3", "ipEdit_4"};
        for (int part = 0; part < 4; ++part)
            field(form, parts[part])->setText(ip.at(part));
        field(form, "portEdit")->setText(port);
        field(form, "indexEdit")->setText(index);
        QUrl url;
        // Both are set to -1 so it is visible whether getPortParam writes them.
        int buffer = -1;
        int fieldIndex = -1;
        QString separate, reply, clean;
        const bool valid = form.getPortParam(url, buffer, separate, reply, clean, fieldIndex);
        // Compares a single string, whether the form accepted or refused its fields.
        QCOMPARE(valid ? url.host() + QLatin1Char(':') + QString::number(url.port()) : form.errorString(), result);
        if (valid) {
            // The returned URL carries no scheme, only a host and a port.
            QCOMPARE(url.scheme(), QString());
            // A fresh form returns a buffer of 0.
            QCOMPARE(buffer, 0);
        }
    }

    void aUrlWithoutPortOrFourPartHostShowsNoAddress()
    {
        MkWgtVtNetPort form;
        form.setPortParam(QUrl(QStringLiteral("tcp://127.0.0.1:80")), 1, "a", "b", "c", 2);
        // The second call replaces every field set by the first. A host that is not four numbers
        // leaves the address parts empty, and a URL without a port shows -1.
        form.setPortParam(QUrl(QStringLiteral("tcp://controller")), 256, ".", "ok", "clean", 1);
        QCOMPARE(shown(form), QStringList({"", "", "", "", "-1", "256", ".", "ok", "clean", "1"}));
    }

    void aClientConnectsToItsPeer()
    {
        QTcpServer peer;
        QVERIFY(peer.listen(QHostAddress::LocalHost));
        MkWgtVtTcp page;
        MkTcpSource source;
        page.setSource(&source);
        setPort(*page.findChild<MkWgtVtNetPort *>("tab"), peer.serverPort());
        field(*page.findChild<MkWgtVtNetPort *>("tab"), "separateEdit")->setText(QStringLiteral(","));
        QVERIFY2(page.apply(), qPrintable(page.errorString()));
        QCOMPARE(source.getType(), QStringLiteral("TcpClient"));
        QCOMPARE(source.getSeparate(), QStringLiteral(","));
        // The connection may already be pending, so a timed-out wait is accepted when one is
        // queued.
        QVERIFY(peer.waitForNewConnection(2000) || peer.hasPendingConnections());
    }

    void aClosedPortFailsToConnect()
    {
        MkWgtVtTcp page;
        MkTcpSource source;
        page.setSource(&source);
        setPort(*page.findChild<MkWgtVtNetPort *>("tab"), closedPort());
        QVERIFY(!page.apply());
        // Nothing listens on the port, so the client cannot connect and apply() refuses.
        QCOMPARE(page.errorString(), QStringLiteral("connect fail"));
    }

    // Confirming on "Server Mode" turns the entry into a listener, which a
    // client then reaches.
    void theServerTabListens()
    {
        MkWgtVtTcp page;
        MkTcpSource source;
        page.setSource(&source);
        const int port = closedPort();
        // Making the server tab current is what makes apply() turn the source into a listener.
        page.findChild<QTabWidget *>("tabWidget")->setCurrentIndex(1);
        setPort(*page.findChild<MkWgtVtNetPort *>("tab_2"), port);
        QVERIFY2(page.apply(), qPrintable(page.errorString()));
        QCOMPARE(source.getType(), QStringLiteral("TcpServer"));
        QTcpSocket client;
        client.connectToHost(QHostAddress::LocalHost, quint16(port));
        QVERIFY(client.waitForConnected(2000));

        MkWgtVtTcp reopened;
        reopened.setSource(&source);
        // A new page bound to the listener opens on the server tab.
        QCOMPARE(reopened.findChild<QTabWidget *>("tabWidget")->currentIndex(), 1);
    }

    // A listener read back from a document shows the port it was saved
    // with, and "ok" without an edit keeps it listening there.
    void aReopenedListenerShowsItsSavedPort()
    {
        const int port = closedPort();
        QByteArray entry;
        {
            MkWgtVtTcp page;
            MkTcpSource source;
            page.setSource(&source);
            page.findChild<QTabWidget *>("tabWidget")->setCurrentIndex(1);
            setPort(*page.findChild<MkWgtVtNetPort *>("tab_2"), port);
            QVERIFY2(page.apply(), qPrintable(page.errorString()));
            // Saving inside this scope lets the page and source be destroyed afterwards, which
            // frees the port for the reloaded listener.
            entry = MkVariantText::saveEntry(source);
        }
        // The loaded source belongs to this test and is deleted at the end.
        std::unique_ptr<MkAbstractDataSource> reopened(MkVariantText::loadEntry(entry));
        QVERIFY(reopened);
        MkWgtVtTcp page;
        page.setSource(reopened.get());
        auto &form = *page.findChild<MkWgtVtNetPort *>("tab_2");
        QCOMPARE(page.findChild<QTabWidget *>("tabWidget")->currentIndex(), 1);
        // The server form shows the port stored in the saved entry.
        QCOMPARE(field(form, "portEdit")->text(), QString::number(port));
        QVERIFY2(page.apply(), qPrintable(page.errorString()));
        QTcpSocket client;
        client.connectToHost(QHostAddress::LocalHost, quint16(port));
        QVERIFY(client.waitForConnected(2000));
    }

    void aRefusedFormTouchesNothing()
    {
        MkWgtVtTcp page;
        MkTcpSource source;
        page.setSource(&source);
        auto &form = *page.findChild<MkWgtVtNetPort *>("tab");
        setPort(form, 1023);
        field(form, "replyEdit")->setText(QStringLiteral("ack"));
        QVERIFY(!page.apply());
        QCOMPARE(page.errorString(), QStringLiteral("port error, please port index between 1024 and 65535"));
        // The reply text typed above is not written and the type stays "Tcp", because the port is
        // refused first.
        QCOMPARE(source.getReplyCmd(), QStringLiteral("ok"));
        QCOMPARE(source.getType(), QStringLiteral("Tcp"));
    }

    void applyWithoutASourceSaysWhy()
    {
        MkWgtVtTcp page;
        QVERIFY(!page.apply());
        QVERIFY(!page.errorString().isEmpty());
    }
};

QTEST_MAIN(tst_MkWgtVtTcp)
#include "tst_MkWgtVtTcp.moc"
