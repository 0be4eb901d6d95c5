/*
 * Checks the network dialog in four ways. findAddress is tried on hand-built interface lists, and
 * the dialog is built on the real host. The apply path runs with scripted message-box answers, and
 * the texts run under a marking translator. The dialog fills its three fields from the address
 * findAddress picks and keeps them locked in automatic mode. Custom mode unlocks them and shows
 * Apply, and Apply only asks for confirmation and then reports that setting failed.
 */
#include "MkMarkingTranslator.h"
#include "MkModalDriver.h"
#include "MkLayoutCheck.h"
#include "MkScreenshot.h"
#include "MkSlotNameGuard.h"
#include "MkWidgetNetworkSet.h"

#include <QLabel>
#include <QLineEdit>
#include <QNetworkInterface>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

// This lets QTest data columns hold a list of per-interface address lists.
Q_DECLARE_METATYPE(QList<QList<QNetworkAddressEntry>>)

namespace {
// Builds one address entry. An empty broadcast leaves the broadcast unset, as for the loopback and
// IPv6 entries below.
QNetworkAddressEntry entry(const QString &ip, const QString &mask, const QString &broadcast)
{
    QNetworkAddressEntry e;
    e.setIp(QHostAddress(ip));
    e.setNetmask(QHostAddress(mask));
    if (!broadcast.isEmpty())
        e.setBroadcast(QHostAddress(broadcast));
    return e;
}
} // namespace

// The network dialog shows the addresses the system reports and applies nothing.
class tst_MkWidgetNetworkSet : public QObject
{
    Q_OBJECT

private slots:
    void theLastInterfaceWithAnIPv4AddressWins_data()
    {
        QTest::addColumn<QList<QList<QNetworkAddressEntry>>>("interfaces");
        QTest::addColumn<QString>("ip");
        const auto loopback = entry(QStringLiteral("127.0.0.1"), QStringLiteral("255.0.0.0"), QString());
        const auto first = entry(QStringLiteral("192.168.1.20"), QStringLiteral("255.255.255.0"),
                                 QStringLiteral("192.168.1.255"));
        const auto second = entry(QStringLiteral("10.0.0.5"), QStringLiteral("255.0.0.0"), QStringLiteral("10.255.255.255"));
        const auto v6 = entry(QStringLiteral("fe80::1"), QStringLiteral("ffff:ffff:ffff:ffff::"), QString());
        using Interfaces = QList<QList<QNetworkAddressEntry>>;
        // The loopback entry is not taken, so the Ethernet address is the only one that counts.
        QTest::newRow("loopback and Ethernet") << Interfaces{{loopback}, {first}} << "192.168.1.20";
        QTest::newRow("two with IPv4") << Interfaces{{first}, {second}} << "10.0.0.5";
        // An interface holding only IPv6 does not replace an earlier IPv4 pick.
        QTest::newRow("IPv6 only is passed over") << Interfaces{{first}, {v6}} << "192.168.1.20";
        QTest::newRow("first IPv4 entry of an interface") << Interfaces{{v6, second, first}} << "10.0.0.5";
        // An empty expected ip means findAddress must return false.
        QTest::newRow("none") << Interfaces{{loopback}, {v6}} << "";
    }

    void theLastInterfaceWithAnIPv4AddressWins()
    {
        QFETCH(QList<QList<QNetworkAddressEntry>>, interfaces);
        QFETCH(QString, ip);
        QNetworkAddressEntry found;
        // The return value says whether any address was found, and found is checked only when one
        // was.
        QCOMPARE(MkWidgetNetworkSet::findAddress(interfaces, &found), !ip.isEmpty());
        if (!ip.isEmpty())
            QCOMPARE(found.ip().toString(), ip);
    }

    // On this host: the fields show what QNetworkInterface reports.
    void showsTheHostsAddresses()
    {
        // The same picker runs over the host's real interfaces, so the expected values match
        // whatever machine runs the test, including one with no usable address.
        QList<QList<QNetworkAddressEntry>> interfaces;
        for (const QNetworkInterface &interface : QNetworkInterface::allInterfaces())
            interfaces.append(interface.addressEntries());
        QNetworkAddressEntry expected;
        const bool any = MkWidgetNetworkSet::findAddress(interfaces, &expected);

        MkSlotNameGuard slotNames;
        MkWidgetNetworkSet dialog;
        auto *ip = dialog.findChild<QLineEdit *>(QStringLiteral("lineIP"));
        auto *mask = dialog.findChild<QLineEdit *>(QStringLiteral("lineMask"));
        auto *gateway = dialog.findChild<QLineEdit *>(QStringLiteral("lineGateway"));
        auto *apply = dialog.findChild<QPushButton *>(QStringLiteral("btnApply"));
        QCOMPARE(ip->text(), any ? expected.ip().toString() : QString());
        QCOMPARE(mask->text(), any ? expected.netmask().toString() : QString());
        // The gateway field shows the entry's broadcast address.
        QCOMPARE(gateway->text(), any ? expected.broadcast().toString() : QString());
        // In automatic mode all three fields are locked and Apply is hidden.
        QVERIFY(!ip->isEnabled() && !mask->isEnabled() && !gateway->isEnabled());
        QVERIFY(apply->isHidden());
        QVERIFY(dialog.findChild<QRadioButton *>(QStringLiteral("btnAuto"))->isChecked());
        QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("label_3"))->text(), QStringLiteral("Gateway:"));
        dialog.resize(600, 300);
        QVERIFY(MkScreenshot::save(&dialog, QStringLiteral("settings-network-dialog")));
        MK_VERIFY_LAYOUT(&dialog, MkLayoutCheck::Dialog, "settings-network-dialog");

        // Custom mode edits; back to automatic refills and locks the fields.
        dialog.findChild<QRadioButton *>(QStringLiteral("btnCustom"))->click();
        // Custom mode unlocks the fields and shows Apply.
        QVERIFY(ip->isEnabled() && !apply->isHidden());
        ip->setText(QStringLiteral("1.2.3.4"));
        QVERIFY(MkScreenshot::save(&dialog, QStringLiteral("settings-network-dialog-custom")));
        dialog.findChild<QRadioButton *>(QStringLiteral("btnAuto"))->click();
        QVERIFY(!ip->isEnabled() && apply->isHidden());
        QCOMPARE(ip->text(), any ? expected.ip().toString() : QStringLiteral("1.2.3.4"));
    }

    void applyChangesNothing_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("boxes");
        // This is the confirmation text the dialog shows before applying; the rows below use it as
        // the first expected box.
        const QString ask = QStringLiteral("Ruravudizuz: Whether to modify the network or not");
        // Answering No shows only the question.
        QTest::newRow("no") << int(QMessageBox::No) << QStringList{ask};
        // Answering Yes adds a second box reporting failure, so no row ends with a setting
        // changed.
        QTest::newRow("yes") << int(QMessageBox::Yes)
                             << QStringList{ask, QStringLiteral("Ruravudizuz: failed setting,it's system don't support")};
    }

    void applyChangesNothing()
    {
        QFETCH(int, answer);
        QFETCH(QStringList, boxes);
        MkWidgetNetworkSet dialog;
        dialog.findChild<QRadioButton *>(QStringLiteral("btnCustom"))->click();
        // The driver answers modal boxes with the given button and records their texts. It has to
        // exist before the click that opens them.
        MkModalDriver driver(static_cast<QMessageBox::StandardButton>(answer));
        dialog.findChild<QPushButton *>(QStringLiteral("btnApply"))->click();
        QCOMPARE(driver.boxes(), boxes);
    }

    void textsFollowTheLanguage()
    {
        MkWidgetNetworkSet dialog;
        // While marker lives, translated texts come back wrapped in angle brackets, e.g.
        // "<Gateway:>".
        MkMarkingTranslator marker("MkWidgetNetworkSet");
        QCOMPARE(dialog.findChild<QRadioButton *>(QStringLiteral("btnAuto"))->text(), QStringLiteral("<Auto access>"));
        QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("label_3"))->text(), QStringLiteral("<Gateway:>"));
    }
};

QTEST_MAIN(tst_MkWidgetNetworkSet)
#include "tst_MkWidgetNetworkSet.moc"
