/*
 * Tests the serial-port page. setSource() fills the port, baud, data-bit, parity and stop-bit
 * lists from the source's settings, and apply() writes the chosen entries back and opens the port.
 * Settings missing from the lists are added so that they survive a round trip. One test opens a
 * real pseudo-terminal whose name is not in the system's port list and reads a framed value from
 * it. Refused applies are checked both for their message and for leaving the source's other fields
 * unwritten.
 */
#include "MkPseudoTerminal.h"
#include "MkScreenshot.h"
#include "MkSerialPortSource.h"
#include "MkSlotNameGuard.h"
#include "MkTestWait.h"
#include "MkWgtVtSerialPort.h"

#include <QComboBox>
#include <QLineEdit>
#include <QtTest>

// The serial-port page on a pseudo-terminal, whose name the list of serial
// ports does not hold.
using Terminal = MkPseudoTerminal;

class tst_MkWgtVtSerialPort : public QObject
{
    Q_OBJECT

private:
    // Looks a page widget up by its object name and returns null when the name is not found.
    template <typename T>
    static T *child(QWidget &page, const char *name)
    {
        return page.findChild<T *>(QLatin1String(name));
    }

private slots:
    void aNewSourceShowsTheDialogsSettings()
    {
        // The guard is held for the whole test and released when the test returns.
        MkSlotNameGuard slotNames;
        MkWgtVtSerialPort page;
        MkSerialPortSource source(MkSerialPortSource::Settings{QString(), 19200, 0, 8, 1});
        page.setSource(&source);
        QCOMPARE(child<QComboBox>(page, "BaudRate")->currentText(), QStringLiteral("19200"));
        QCOMPARE(child<QComboBox>(page, "DataBits")->currentText(), QStringLiteral("8"));
        QCOMPARE(child<QComboBox>(page, "Parity")->currentText(), QStringLiteral("None"));
        QCOMPARE(child<QComboBox>(page, "StopBits")->currentText(), QStringLiteral("1"));
        // The port list holds exactly the ports the source reports, and the source's empty port
        // name adds no entry.
        QCOMPARE(child<QComboBox>(page, "Port")->count(), MkSerialPortSource::getAllSerialPortName().size());
        // The content and index fields show their defaults, "SerialPort" and 1, for a source that
        // has not been edited.
        QCOMPARE(child<QLineEdit>(page, "content")->text(), QStringLiteral("SerialPort"));
        QCOMPARE(child<QLineEdit>(page, "indexEdit")->text(), QStringLiteral("1"));
        QVERIFY(MkScreenshot::save(&page, QStringLiteral("variant-text-serial-port")));
    }

    // A stored port and baud missing from the lists are kept, so "ok"
    // opens the same port.
    void opensAPortMissingFromTheList()
    {
        Terminal terminal;
        QVERIFY(!terminal.name.isEmpty());
        // Makes sure the terminal's name is missing from the list, so the test really covers a
        // port that was added for the source.
        QVERIFY(!MkSerialPortSource::getAllSerialPortName().contains(terminal.name));
        MkSerialPortSource source(MkSerialPortSource::Settings{terminal.name, 14400, 0, 8, 1});
        MkWgtVtSerialPort page;
        page.setSource(&source);
        QCOMPARE(child<QComboBox>(page, "Port")->currentText(), terminal.name);
        // 14400 is also added to the baud list, because it is shown as the current entry.
        QCOMPARE(child<QComboBox>(page, "BaudRate")->currentText(), QStringLiteral("14400"));
        QVERIFY2(page.apply(), qPrintable(page.errorString()));
        QCOMPARE(source.getSettings().portName, terminal.name);
        QCOMPARE(source.getSettings().baudRate, 14400);
        // The payload P-17 sits between the two control bytes; getNext() yields only the payload
        // once the source has read it.
        terminal.write(QByteArray("\x02" "P-17\x03"));
        QTRY_COMPARE_WITH_TIMEOUT(source.getNext(), QStringLiteral("P-17"), MkTestWait::LongMs);
    }

    void lineSettingsMapToTheirValues()
    {
        MkSerialPortSource source;
        MkWgtVtSerialPort page;
        page.setSource(&source);
        // The entry is added first, since setCurrentText() on a combo box that cannot be edited
        // only selects an entry that already exists.
        child<QComboBox>(page, "Port")->addItem(QStringLiteral("/nonexistent/tty"));
        child<QComboBox>(page, "Port")->setCurrentText(QStringLiteral("/nonexistent/tty"));
        child<QComboBox>(page, "StopBits")->setCurrentText(QStringLiteral("1.5"));
        child<QComboBox>(page, "Parity")->setCurrentText(QStringLiteral("Mark"));
        child<QComboBox>(page, "DataBits")->setCurrentText(QStringLiteral("7"));
        child<QComboBox>(page, "BaudRate")->setCurrentText(QStringLiteral("115200"));
        // Opening the missing device fails, but the line settings are written to the source before
        // that, as the checks below show.
        QVERIFY(!page.apply());
        QCOMPARE(page.errorString(), QStringLiteral("Open fail /nonexistent/tty"));
        const MkSerialPortSource::Settings written = source.getSettings();
        // Stop bits "1.5" is stored as 3, parity "Mark" as 5; data bits and baud keep their
        // numbers.
        QCOMPARE(written.stopBits, 3);
        QCOMPARE(written.parity, 5);
        QCOMPARE(written.dataBits, 7);
        QCOMPARE(written.baudRate, 115200);

        // A second page bound to the same source maps the stored numbers back to the same entries.
        MkWgtVtSerialPort reopened;
        reopened.setSource(&source);
        QCOMPARE(child<QComboBox>(reopened, "StopBits")->currentText(), QStringLiteral("1.5"));
        QCOMPARE(child<QComboBox>(reopened, "Parity")->currentText(), QStringLiteral("Mark"));
        child<QComboBox>(reopened, "Parity")->setCurrentText(QStringLiteral("Even"));
        reopened.apply();
        // Parity "Even" is stored as 2.
        QCOMPARE(source.getSettings().parity, 2);
    }

    void anEmptyIndexIsRefusedBeforeAnythingIsWritten()
    {
        MkSerialPortSource source;
        MkWgtVtSerialPort page;
        page.setSource(&source);
        child<QLineEdit>(page, "separatorEdit")->setText(QStringLiteral(","));
        child<QLineEdit>(page, "indexEdit")->clear();
        QVERIFY(!page.apply());
        QCOMPARE(page.errorString(), QStringLiteral("index error, please enter index greater than zero"));
        // The separator typed above is not written, because the empty index is refused before any
        // field is stored.
        QCOMPARE(source.getSeparate(), QStringLiteral("."));
    }

    void applyWithoutASourceSaysWhy()
    {
        MkWgtVtSerialPort page;
        QVERIFY(!page.apply());
        QCOMPARE(page.errorString(), QStringLiteral("No serial port source to open"));
    }
};

QTEST_MAIN(tst_MkWgtVtSerialPort)
#include "tst_MkWgtVtSerialPort.moc"
