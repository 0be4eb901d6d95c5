/*
 * Checks MkDataStreamUtil's readers and string skipper against hand-built byte streams. written
 * runs a writer on a stream set up by setStreamVersion and returns its bytes. bigEndian uses it to
 * build a four-byte count or length that rows splice between raw bytes. Every reading stream gets
 * the same version before the readers run, so reads mirror the writes exactly.
 */
#include "MkDataStreamUtil.h"

#include "MkBytesDevice.h"

#include <QBuffer>
#include <QDataStream>
#include <QtTest>

namespace {
// What a record file holds: the strings, then a count and its elements.
QByteArray written(const std::function<void(QDataStream &)> &write)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    MkDataStreamUtil::setStreamVersion(stream);
    write(stream);
    return bytes;
}

QByteArray bigEndian(quint32 value)
{
    // QDataStream writes a quint32 as four bytes, most significant first.
    return written([value](QDataStream &stream) { stream << value; });
}
} // namespace

// The readers of the template and record files: what was written reads back;
// a count or length the bytes left cannot hold is refused before anything
// is allocated for it, and the output stays as it was.
class tst_MkDataStreamUtil : public QObject
{
    Q_OBJECT

private slots:
    void whatWasWrittenReadsBack()
    {
        const QStringList list{ QStringLiteral("YYYY"), QString(), QStringLiteral("年月日") };
        const QMap<QString, QString> map{ { QStringLiteral("A"), QStringLiteral("早班") } };
        QByteArray bytes = written([&](QDataStream &stream) {
            stream << list << map << QStringLiteral("one") << QVector<qint32>{ 1, -2 };
        });
        QDataStream stream(&bytes, QIODevice::ReadOnly);
        MkDataStreamUtil::setStreamVersion(stream);
        QStringList readList;
        QMap<QString, QString> readMap;
        QString one;
        QVector<int> ints;
        QVERIFY(MkDataStreamUtil::readStringList(stream, readList));
        QVERIFY(MkDataStreamUtil::readStringMap(stream, readMap));
        QVERIFY(MkDataStreamUtil::readString(stream, one));
        QVERIFY(MkDataStreamUtil::readIntVector(stream, ints));
        QCOMPARE(readList, list);
        // A null string must come back null, not merely empty; QDataStream writes a null QString
        // with its own length marker.
        QVERIFY(readList.at(1).isNull());
        QCOMPARE(readMap, map);
        QCOMPARE(one, QStringLiteral("one"));
        QCOMPARE(ints, (QVector<int>{ 1, -2 }));
    }

    void impossibleCountsAndLengthsAreRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("negative count") << bigEndian(0xffffffffu);
        // Worked rows: a count of 1000 strings needs at least 4000 bytes of lengths, but only 8
        // remain. One string claims 0x7ffffffe bytes with 2 left. A byte length of 3 fits no
        // UTF-16 text. In the last row, the second string's length of 4 has no bytes after it.
        QTest::newRow("more strings than bytes") << bigEndian(1000) + QByteArray(8, '\0');
        QTest::newRow("string longer than the file") << bigEndian(1) + bigEndian(0x7ffffffe) + QByteArray("ab");
        QTest::newRow("odd string length") << bigEndian(1) + bigEndian(3) + QByteArray("abc");
        QTest::newRow("cut off") << bigEndian(2) + bigEndian(2) + QByteArray("ab") + bigEndian(4);
    }

    void impossibleCountsAndLengthsAreRefused()
    {
        QFETCH(QByteArray, bytes);
        QBuffer buffer(&bytes);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        QDataStream stream(&buffer);
        MkDataStreamUtil::setStreamVersion(stream);
        QStringList list{ QStringLiteral("kept") };
        // Refusal must also set the stream status and leave the list exactly as it was, not half
        // filled.
        QVERIFY(!MkDataStreamUtil::readStringList(stream, list));
        QVERIFY(stream.status() != QDataStream::Ok);
        QCOMPARE(list, QStringList{ QStringLiteral("kept") });
    }

    // Strings stepped over land where reading them would, on a buffer (read
    // through its bytes) and on a file; a damaged one stops the stream.
    void skippedStringsLandWhereReadOnesWould_data()
    {
        QTest::addColumn<bool>("onFile");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("status");
        const QByteArray three = written([](QDataStream &stream) {
            stream << QString() << QString(QStringLiteral("")) << QStringLiteral("年月日") << QStringLiteral("after");
        });
        for (const bool onFile : {false, true}) {
            const char *device = onFile ? "file" : "buffer";
            // "three" holds three strings followed by "after", so skipping three must leave
            // "after" next.
            QTest::addRow("%s: null, empty and text", device) << onFile << three << 3 << int(QDataStream::Ok);
            QTest::addRow("%s: odd length", device)
                << onFile << bigEndian(3) + QByteArray("abc") << 1 << int(QDataStream::ReadCorruptData);
            QTest::addRow("%s: past the end", device)
                << onFile << bigEndian(2) + QByteArray("ab") + bigEndian(8) + QByteArray("ab") << 2
                << int(QDataStream::ReadPastEnd);
            // The size is given because a char literal would otherwise end at its first zero byte.
            QTest::addRow("%s: length cut off", device) << onFile << QByteArray("\0\0", 2) << 1
                                                       << int(QDataStream::ReadPastEnd);
        }
    }
    void skippedStringsLandWhereReadOnesWould()
    {
        QFETCH(bool, onFile);
        QFETCH(QByteArray, bytes);
        QFETCH(int, count);
        QFETCH(int, status);
        const MkBytesDevice bytesDevice(bytes, onFile);
        QIODevice *device = bytesDevice.device();
        QVERIFY(device);
        QDataStream stream(device);
        MkDataStreamUtil::setStreamVersion(stream);
        // skipStrings must return true exactly when the stream status stays Ok.
        QCOMPARE(MkDataStreamUtil::skipStrings(stream, count), status == QDataStream::Ok);
        QCOMPARE(int(stream.status()), status);
        if (status == QDataStream::Ok) {
            QString next;
            QVERIFY(MkDataStreamUtil::readString(stream, next));
            QCOMPARE(next, QStringLiteral("after"));
        }
    }
};

QTEST_GUILESS_MAIN(tst_MkDataStreamUtil)
#include "tst_MkDataStreamUtil.moc"
