/*
 * Checks each MkTextEncoding conversion against Qt's GBK codec on every data row. Decoding,
 * encoding and canEncode must give exactly the codec's own results. The strict decoder must
 * succeed only when the codec re-encodes its output to the very same bytes.
 */
#include "MkTextEncoding.h"

#include <QTextCodec>
#include <QtTest>

// GBK, as the devices, SHX fonts and digests have it; text of ASCII only
// takes a shorter way that must give exactly the codec's result.
class tst_MkTextEncoding : public QObject
{
    Q_OBJECT

private slots:
    void asTheCodecHasIt_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QByteArray ascii;
        for (int c = 0; c < 0x80; ++c)
            ascii += char(c);
        QTest::newRow("every ASCII byte") << ascii;
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("Chinese") << QByteArray("\xc5\xfa\xba\xc5 LOT", 8);
        // Bytes ending in the middle of a character exercise the strict path, which must report
        // failure whenever re-encoding the decoded text differs from the input.
        QTest::newRow("cut-off character") << QByteArray("AB\xc5", 3);
        QTest::newRow("euro sign") << QByteArray("\x80", 1);
    }

    void asTheCodecHasIt()
    {
        QFETCH(QByteArray, bytes);
        QTextCodec *codec = QTextCodec::codecForName("GBK");
        QVERIFY(codec);
        const QString expected = codec->toUnicode(bytes);
        QCOMPARE(MkTextEncoding::fromLocal8Bit(bytes), expected);
        QCOMPARE(MkTextEncoding::toLocal8Bit(expected), codec->fromUnicode(expected));
        QCOMPARE(MkTextEncoding::canEncode(expected), codec->toUnicode(codec->fromUnicode(expected)) == expected);
        // The sentinel shows that a failed strict decode leaves its output argument as it was.
        QString strict = QStringLiteral("untouched");
        const bool whole = codec->fromUnicode(expected) == bytes;
        QCOMPARE(MkTextEncoding::fromLocal8BitStrict(bytes, strict), whole);
        QCOMPARE(strict, whole ? expected : QStringLiteral("untouched"));
    }
};

QTEST_GUILESS_MAIN(tst_MkTextEncoding)
#include "tst_MkTextEncoding.moc"
