/*
 * Tests a text made of an ordered list of sources whose values join into one value, and how that
 * value advances, goes back, is edited and is stored as a binary record. The helpers build sources
 * and move a text to and from bytes, always with stream version Qt_5_9, so that records made by
 * saving and records made by hand can be compared byte for byte. writeEntry builds entries by hand
 * so that the damaged-record tests can feed load bytes that saving never makes. Tests that change
 * the input prompt, the clock or the program folder undo the change with a scope guard, so later
 * tests see the normal state.
 */
#include "MkClock.h"
#include "MkDataSourceFactory.h"
#include "MkDateSource.h"
#include "MkInputSource.h"
#include "MkLineSource.h"
#include "MkProgramFolder.h"
#include "MkSerialNumberSource.h"
#include "MkShiftsSource.h"
#include "MkStringSource.h"
#include "MkTimeSource.h"
#include "MkVariantText.h"

#include <QDataStream>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Returns the source as a raw pointer; every test passes it straight to addSource and never
// deletes it itself.
MkStringSource *fixedText(const QString &text)
{
    auto *source = new MkStringSource;
    source->setText(text);
    return source;
}

// begin and end bound the counter; valueConcatenatesSourcesAndAdvancesOnUpdate shows that a
// counter from 1 to 3 stays at 3 once it reaches the end.
MkSerialNumberSource *counter(quint64 begin, quint64 end)
{
    auto *source = new MkSerialNumberSource;
    source->setBegin(begin);
    source->setEnd(end);
    return source;
}

// Writes through the stream operator, the same path code outside the tests would use; the fixed
// version keeps the exact-bytes expectations independent of the Qt build.
QByteArray saved(const MkVariantText &text)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_5_9);
    out << text;
    return bytes;
}

// Returns both the load result and the stream status, because the damaged-record rows expect a
// particular status as well as a false result; ok may be null when only the status matters.
QDataStream::Status loadInto(MkVariantText &text, const QByteArray &bytes, bool *ok = nullptr)
{
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_5_9);
    const bool loaded = text.load(in);
    if (ok)
        *ok = loaded;
    return in.status();
}

// One entry written by hand: key, type name, then the base record.
void writeEntry(QDataStream &out, qint32 key, const QString &type, const QString &text)
{
    // After the text come current, increment and loop, as the exact-bytes test labels them; here
    // they are 1, 1 and false, which a Text entry accepts.
    out << key << type << text << qint64(1) << qint64(1) << false;
}
} // namespace

class tst_MkVariantText : public QObject
{
    Q_OBJECT
private slots:
    // getNext on an empty text returns an empty string, and update does not fail.
    void emptyTextHasEmptyValueAndMinimalRecord()
    {
        MkVariantText text;
        text.update();
        QCOMPARE(text.getText(), QString());
        QCOMPARE(text.getNext(), QString());

        MkVariantText fresh;
        // Count 0, a null QString written as the 0xffffffff length, and an empty name list of
        // count 0.
        QCOMPARE(saved(fresh).toHex(), QByteArray("00000000" "ffffffff" "00000000"));
    }

    void recordOfOneFixedTextHasExactBytes()
    {
        MkVariantText text;
        text.addSource(fixedText(QStringLiteral("A")));
        text.updateSrcList(); // "Text:A"; the rule also advances the counter to 2
        text.getNext();
        // QString lengths are byte counts of UTF-16 big-endian data: "Text" has 4 characters, so 8
        // bytes, and "Text:A" has 6, so 0000000c.
        QCOMPARE(saved(text).toHex(),
                 QByteArray("00000001"                                  // count
                            "00000000"                                  // key 0
                            "00000008" "0054006500780074"               // "Text"
                            "00000002" "0041"                           // text "A"
                            "0000000000000002" "0000000000000001" "00"  // current, increment, loop
                            "00000002" "0041"                           // value "A"
                            "00000001" "0000000c" "0054006500780074003a0041")); // ["Text:A"]
    }

    // A Line source adds "\n", so with a counter the value is "A" + number + newline.
    void valueConcatenatesSourcesAndAdvancesOnUpdate()
    {
        MkVariantText text;
        text.addSource(fixedText(QStringLiteral("A")));
        text.addSource(counter(1, 3));
        text.addSource(new MkLineSource);

        // getNext only looks ahead: calling it twice gives the same value and does not move the
        // counter.
        QCOMPARE(text.getNext(), QStringLiteral("A1\n"));
        QCOMPARE(text.getNext(), QStringLiteral("A1\n"));
        QStringList marks;
        for (int i = 0; i < 4; ++i) {
            text.update();
            marks << text.getText();
        }
        // The first update produces the counter's begin, 1; after that each update advances it by
        // one until it stops at its end, 3.
        QCOMPARE(marks, QStringList({"A1\n", "A2\n", "A3\n", "A3\n"}));
    }

    // A mark that was never sent gives back what its update took: the next
    // update produces the same value, repeats included; once only.
    void giveBackUndoesTheLastUpdate()
    {
        // With a repeat of 2 each counter value is used for two marks, so giveBack must also
        // restore how many times the current value has been used.
        MkVariantText text;
        text.addSource(fixedText(QStringLiteral("A")));
        MkSerialNumberSource *serial = counter(1, 9);
        serial->setRepeat(2);
        text.addSource(serial);

        QStringList marks;
        const auto mark = [&]() {
            text.update();
            marks << text.getText();
        };
        mark();
        mark();
        // Undoes the second A1; the counter goes back to 1 with one use spent, so the next mark is
        // A1 again, followed by A2 and A2.
        text.giveBack();
        QCOMPARE(serial->getCurrent(), quint64(1));
        mark();
        mark();
        mark();
        QCOMPARE(marks, QStringList({"A1", "A1", "A1", "A2", "A2"}));
        QCOMPARE(text.getNext(), QStringLiteral("A3"));

        // Only the last update goes back, once; without one nothing does.
        text.giveBack();
        text.giveBack();
        // The second giveBack in a row does nothing; only the A2 made by the last update went
        // back.
        QCOMPARE(text.getNext(), QStringLiteral("A2"));
        MkVariantText fresh;
        fresh.addSource(counter(5, 9));
        // Has no update to undo, so the counter still starts at its begin, 5.
        fresh.giveBack();
        fresh.update();
        QCOMPARE(fresh.getText(), QStringLiteral("5"));
    }

    void sourceNamesShowTypeAndRule()
    {
        MkVariantText text;
        text.addSource(fixedText(QStringLiteral("Batch")));
        text.addSource(new MkLineSource);
        // A null source is ignored: it adds no name, and the list keeps two entries.
        text.addSource(nullptr);
        text.updateSrcList();
        QCOMPARE(text.getSourceNameList(), QStringList({"Text:Batch", "Line:\\n"}));
    }

    // Removing index 0 moves the later sources down one place and drops the matching name;
    // getSource past the end returns null.
    void removeKeepsOrderAndDropsName()
    {
        MkVariantText text;
        text.addSource(fixedText(QStringLiteral("a")));
        text.addSource(fixedText(QStringLiteral("b")));
        text.addSource(fixedText(QStringLiteral("c")));
        text.updateSrcList();

        text.removeSource(0);
        QCOMPARE(text.count(), 2);
        QCOMPARE(text.getSource(0)->getText(), QStringLiteral("b"));
        QCOMPARE(text.getSource(1)->getText(), QStringLiteral("c"));
        QVERIFY(!text.getSource(2));
        QCOMPARE(text.getSourceNameList(), QStringList({"Text:b", "Text:c"}));

        // Indexes out of range, high or negative, change nothing; the value is still "bc".
        text.removeSource(5);
        text.removeSource(-1);
        QCOMPARE(text.getNext(), QStringLiteral("bc"));
    }

    // upMove(i) swaps source i with i-1 and downMove(i) swaps it with i+1; a move that would leave
    // the list is ignored.
    void movesIgnoreIndexesAtTheEdges()
    {
        MkVariantText text;
        text.addSource(fixedText(QStringLiteral("a")));
        text.addSource(fixedText(QStringLiteral("b")));
        text.addSource(fixedText(QStringLiteral("c")));

        text.upMove(0);
        text.downMove(2);
        text.downMove(-1);
        text.upMove(7);
        QCOMPARE(text.getNext(), QStringLiteral("abc"));
        text.upMove(2);
        QCOMPARE(text.getNext(), QStringLiteral("acb"));
        // From "acb", swapping positions 0 and 1 gives "cab".
        text.downMove(0);
        QCOMPARE(text.getNext(), QStringLiteral("cab"));
    }

    // Copies get their own source objects, so advancing one copy does not move the other.
    void copiesCloneTheirSources()
    {
        MkVariantText original;
        original.addSource(counter(1, 10));
        original.getNext();

        MkVariantText copy(original);
        QVERIFY(copy.getSource(0) != original.getSource(0));
        // The first update gives 1 and the second gives 2, so the copy's getNext shows 3 while the
        // original still shows 1.
        copy.update();
        copy.update();
        QCOMPARE(copy.getNext(), QStringLiteral("3"));
        QCOMPARE(original.getNext(), QStringLiteral("1"));

        MkVariantText assigned;
        assigned.addSource(fixedText(QStringLiteral("old")));
        assigned = copy;
        QVERIFY(assigned.getSource(0) != copy.getSource(0));
        QCOMPARE(assigned.getNext(), QStringLiteral("3"));
        // Assigning a text to itself must keep its sources; the value stays "3".
        assigned = assigned;
        QCOMPARE(assigned.getNext(), QStringLiteral("3"));
    }

    void simpleSourcesRoundTrip()
    {
        // The input source gets its value from this prompt, so the test does not wait for an
        // operator.
        MkInputSource::setPrompt([](const QString &) { return QStringLiteral("typed"); });
        const auto restore = qScopeGuard([] { MkInputSource::setPrompt(MkInputSource::Prompt()); });
        MkVariantText text;
        text.addSource(fixedText(QStringLiteral("Lot ")));
        auto *serial = counter(10, 0xff);
        serial->setSys(MkSerialNumberSource::HexUpper);
        serial->setIsLeadingZero(true);
        // In upper-case hex with a leading zero, the begin value 10 shows as "0A".
        text.addSource(serial);
        text.addSource(new MkLineSource);
        auto *input = new MkInputSource;
        input->setTip(QStringLiteral("Operator"));
        text.addSource(input);
        text.updateSrcList();
        text.update();

        MkVariantText loaded;
        bool ok = false;
        QCOMPARE(loadInto(loaded, saved(text), &ok), QDataStream::Ok);
        QVERIFY(ok);
        QCOMPARE(loaded.count(), 4);
        QCOMPARE(loaded.getText(), QStringLiteral("Lot 0A\ntyped"));
        QCOMPARE(loaded.getSourceNameList(), text.getSourceNameList());
        for (int i = 0; i < 4; ++i)
            QCOMPARE(loaded.getSource(i)->getType(), text.getSource(i)->getType());
        // The loaded text saves the same bytes, so no field is lost or changed between saving and
        // loading.
        QCOMPARE(saved(loaded), saved(text));
        // The loaded counter continues from where the saved one was: 0A becomes 0B.
        QCOMPARE(loaded.getNext(), QStringLiteral("Lot 0B\ntyped"));
    }

    void everySourceTypeRoundTrips()
    {
        QTemporaryDir folder;
        MkProgramFolder::setPath(folder.path());
        // The fixed clock and the temporary program folder make the date, time and shift parts of
        // the expected value repeatable.
        MkClock::setNow(QDateTime(QDate(2024, 3, 5), QTime(21, 7, 3)));
        const auto restore = qScopeGuard([] {
            MkClock::setNow(QDateTime());
            MkProgramFolder::setPath(QString());
        });

        MkVariantText text;
        text.addSource(fixedText(QStringLiteral("Made ")));
        auto *date = new MkDateSource;
        date->setIndex(2);
        date->setIsLeadingZero(true);
        date->setDeviationDays(1);
        text.addSource(date);
        text.addSource(fixedText(QStringLiteral(" ")));
        auto *time = new MkTimeSource;
        time->setIndex(5);
        time->setPm(QStringLiteral("pm"));
        text.addSource(time);
        text.addSource(new MkLineSource);
        auto *shifts = new MkShiftsSource;
        MkShiftsSource::Shifts day;
        day.start = QTime(6, 0);
        day.name = QStringLiteral("Day");
        MkShiftsSource::Shifts night;
        night.start = QTime(18, 0);
        night.name = QStringLiteral("Night");
        shifts->addItem(day);
        shifts->addItem(night);
        text.addSource(shifts);
        text.addSource(counter(1, 999));
        auto *input = new MkInputSource;
        input->setTip(QStringLiteral("Lot"));
        text.addSource(input);
        text.updateSrcList();
        // The date is one day after 2024-03-05 because of the deviation of 1; 21:07 is after the
        // Night shift's 18:00 start.
        const QString expected = QStringLiteral("Made 2024-03-06 9:7:3pm\nNight1Lot");
        QCOMPARE(text.getNext(), expected);

        // Sources loaded later must not depend on the shared template files.
        QFile::remove(MkProgramFolder::filePath(QStringLiteral("date")));
        QFile::remove(MkProgramFolder::filePath(QStringLiteral("time")));

        MkVariantText loaded;
        bool ok = false;
        QCOMPARE(loadInto(loaded, saved(text), &ok), QDataStream::Ok);
        QVERIFY(ok);
        QCOMPARE(loaded.count(), text.count());
        for (int i = 0; i < text.count(); ++i)
            QCOMPARE(loaded.getSource(i)->getType(), text.getSource(i)->getType());
        QCOMPARE(saved(loaded), saved(text));
        QCOMPARE(loaded.getNext(), expected);
        QCOMPARE(loaded.getSourceNameList(), text.getSourceNameList());

        // A copy of a loaded text saves the same bytes as the original text.
        MkVariantText copy(loaded);
        QCOMPARE(saved(copy), saved(text));
    }

    void fileAndDeviceEntriesCutAfterTheBaseRecordFailCleanly_data()
    {
        QTest::addColumn<QString>("type");
        for (const char *name : {"Excel", "Txt", "SerialPort", "TcpServer", "TcpClient", "Tcp", "Udp"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    // Each of these types is given only the base record, without the data of its own type, so
    // loading must fail, report false and leave no sources.
    void fileAndDeviceEntriesCutAfterTheBaseRecordFailCleanly()
    {
        QFETCH(QString, type);
        // Checks that the factory knows the name, so the failure must come from the cut entry and
        // not from an unknown type.
        QVERIFY(MkDataSourceFactory::typeNames().contains(type));

        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_5_9);
        out << qint32(2);
        writeEntry(out, 0, QStringLiteral("Text"), QStringLiteral("a"));
        writeEntry(out, 1, type, QString());
        // The trailing value and name list are present, so only the cut second entry is missing.
        out << QString() << QStringList();

        MkVariantText text;
        bool ok = true;
        QVERIFY(loadInto(text, bytes, &ok) != QDataStream::Ok);
        QVERIFY(!ok);
        QCOMPARE(text.count(), 0);
    }

    // Each row pairs a damaged record with the stream status that load must leave.
    void damagedRecordsFailWithoutChange_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("status");

        auto build = [](const std::function<void(QDataStream &)> &write) {
            QByteArray bytes;
            QDataStream out(&bytes, QIODevice::WriteOnly);
            out.setVersion(QDataStream::Qt_5_9);
            write(out);
            return bytes;
        };

        QTest::newRow("unknown type in second entry")
            << build([](QDataStream &out) {
                   out << qint32(2);
                   writeEntry(out, 0, QStringLiteral("Text"), QStringLiteral("first"));
                   writeEntry(out, 1, QStringLiteral("Barcode"), QStringLiteral("second"));
                   out << QStringLiteral("firstsecond") << QStringList();
               })
            << int(QDataStream::ReadCorruptData);
        QTest::newRow("device source not built here")
            << build([](QDataStream &out) {
                   out << qint32(1);
                   writeEntry(out, 0, QStringLiteral("TcpClient"), QString());
                   out << QString() << QStringList();
               })
            << int(QDataStream::ReadCorruptData);
        QTest::newRow("negative count")
            << build([](QDataStream &out) { out << qint32(-1) << QString() << QStringList(); })
            << int(QDataStream::ReadCorruptData);
        // The count promises 1000000 entries but only one follows; this is expected to be
        // ReadCorruptData, not ReadPastEnd.
        QTest::newRow("count beyond the stream")
            << build([](QDataStream &out) {
                   out << qint32(1000000);
                   writeEntry(out, 0, QStringLiteral("Text"), QStringLiteral("x"));
               })
            << int(QDataStream::ReadCorruptData);
        // Keys must follow the entry positions 0, 1, 2 and so on; key 3 in the first entry is
        // rejected.
        QTest::newRow("key out of order")
            << build([](QDataStream &out) {
                   out << qint32(1);
                   writeEntry(out, 3, QStringLiteral("Text"), QStringLiteral("x"));
                   out << QString() << QStringList();
               })
            << int(QDataStream::ReadCorruptData);
        // A name-list count of 0x7fffffff with no strings after it must be rejected as corrupt.
        QTest::newRow("huge name list count")
            << build([](QDataStream &out) { out << qint32(0) << QString() << quint32(0x7fffffff); })
            << int(QDataStream::ReadCorruptData);
        // The name list is missing after the value, so reading runs off the end: ReadPastEnd.
        QTest::newRow("record cut short")
            << build([](QDataStream &out) {
                   out << qint32(1);
                   writeEntry(out, 0, QStringLiteral("Text"), QStringLiteral("x"));
                   out << QStringLiteral("x");
               })
            << int(QDataStream::ReadPastEnd);
    }

    void damagedRecordsFailWithoutChange()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, status);

        MkVariantText text;
        text.addSource(fixedText(QStringLiteral("kept")));
        text.updateSrcList();
        text.getNext();
        // The record made before the load lets the test check that a failed load changes nothing
        // in the existing text.
        const QByteArray before = saved(text);

        bool ok = true;
        QCOMPARE(int(loadInto(text, bytes, &ok)), status);
        QVERIFY(!ok);
        QCOMPARE(saved(text), before);

        // The stream operator leaves the failure in the stream.
        MkVariantText other;
        QDataStream in(bytes);
        in.setVersion(QDataStream::Qt_5_9);
        in >> other;
        // The status after >> matches the status from load, and the target text is left with no
        // sources.
        QCOMPARE(int(in.status()), status);
        QCOMPARE(other.count(), 0);
    }
};

QTEST_MAIN(tst_MkVariantText)
#include "tst_MkVariantText.moc"
