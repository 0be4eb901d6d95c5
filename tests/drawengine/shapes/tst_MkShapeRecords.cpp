#include "MkFillParam.h"
#include "MkRoundingParam.h"
#include "MkShapeTypes.h"

#include <QtTest>

namespace {

template <typename T>
QByteArray bytesOf(const T &value)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_5_9);
    stream << value;
    return bytes;
}

template <typename T>
T readBack(const QByteArray &bytes, QDataStream::Status *status = nullptr)
{
    QDataStream stream(bytes);
    stream.setVersion(QDataStream::Qt_5_9);
    T value;
    stream >> value;
    if (status)
        *status = stream.status();
    return value;
}

QByteArray doubleBytes(double value)
{
    return bytesOf(value);
}

} // namespace

class tst_MkShapeRecords : public QObject
{
    Q_OBJECT
private slots:
    void enumerationValues()
    {
        QCOMPARE(int(ShapeType::Rect), 0);
        QCOMPARE(int(ShapeType::TDOT), 9);
        QCOMPARE(int(ShapeType::VecGraph), 10);
        QCOMPARE(int(ShapeType::None), 11);
        QCOMPARE(sizeof(ShapeType), size_t(1));
        QCOMPARE(int(FillType::ULine), 1);
        QCOMPARE(int(FontType::doubleLine), 1);
        QCOMPARE(sizeof(FontType), size_t(1));
        QCOMPARE(bytesOf(FillType::ULine), QByteArray::fromHex("00000001"));
        QCOMPARE(readBack<FillType>(QByteArray::fromHex("00000002")), FillType::None);
    }

    void fillParamDefaultRecordIs21Bytes()
    {
        const MkFillParam param;
        QCOMPARE(param.fillType, int(FillType::None));
        QCOMPARE(param.spac, 2.0);
        QCOMPARE(param.angle, 0.0);
        QVERIFY(param.isEnableBorder);
        const QByteArray expected = QByteArray::fromHex("00000002") + doubleBytes(2.0)
                + doubleBytes(0.0) + QByteArray::fromHex("01");
        QCOMPARE(bytesOf(param), expected);
        QCOMPARE(expected.size(), 21);
    }

    void fillParamRoundTrip()
    {
        MkFillParam param;
        param.fillType = int(FillType::ULine);
        param.spac = 0.05;
        param.angle = -45;
        param.isEnableBorder = false;
        QDataStream::Status status;
        const MkFillParam back = readBack<MkFillParam>(bytesOf(param), &status);
        QCOMPARE(status, QDataStream::Ok);
        QVERIFY(back == param);
        QCOMPARE(back.fillType, param.fillType);
        QCOMPARE(back.spac, param.spac);
        QCOMPARE(back.angle, param.angle);
        QCOMPARE(back.isEnableBorder, false);
    }

    void fillParamComparesDoublesFuzzily_data()
    {
        QTest::addColumn<double>("a");
        QTest::addColumn<double>("b");
        QTest::addColumn<bool>("equal");
        QTest::newRow("within twelve digits") << 2.0 << 2.0 + 1e-14 << true;
        QTest::newRow("differs at the 11th digit") << 2.0 << 2.0 + 1e-10 << false;
        QTest::newRow("zero equals only zero") << 0.0 << 1e-20 << false;
        QTest::newRow("zero and zero") << 0.0 << 0.0 << true;
    }

    void fillParamComparesDoublesFuzzily()
    {
        QFETCH(double, a);
        QFETCH(double, b);
        QFETCH(bool, equal);
        MkFillParam p1, p2;
        p1.spac = a;
        p2.spac = b;
        QCOMPARE(p1 == p2, equal);
        QCOMPARE(p1 != p2, !equal);
        p1 = p2 = MkFillParam();
        p1.angle = a;
        p2.angle = b;
        QCOMPARE(p1 == p2, equal);
    }

    void fillParamComparesTypeAndBorder()
    {
        MkFillParam p1, p2;
        p2.fillType = int(FillType::Line);
        QVERIFY(p1 != p2);
        p2 = MkFillParam();
        p2.isEnableBorder = false;
        QVERIFY(p1 != p2);
    }

    void roundingParamDefaultRecordIs37Bytes()
    {
        const MkRoundingParam param;
        const QByteArray expected = QByteArray::fromHex("00") + doubleBytes(0.0) + doubleBytes(90.0)
                + doubleBytes(200.0) + doubleBytes(0.0) + QByteArray::fromHex("00000000");
        QCOMPARE(bytesOf(param), expected);
        QCOMPARE(expected.size(), 37);
    }

    void roundingParamRoundTripAndExactCompare()
    {
        MkRoundingParam param;
        param.isEnableRounding = true;
        param.startAngle = 15;
        param.spanAngle = 270;
        param.diameter = 42.5;
        param.itemRotate = 30;
        param.reserved = 7;
        const MkRoundingParam back = readBack<MkRoundingParam>(bytesOf(param));
        QVERIFY(back == param);
        QCOMPARE(back.reserved, 7);

        MkRoundingParam nearly = param;
        nearly.diameter = 42.5 + 1e-13;
        QVERIFY(nearly != param);
    }

    void shortStreamShowsInTheStatus()
    {
        QDataStream::Status status;
        readBack<MkFillParam>(QByteArray::fromHex("00000001"), &status);
        QCOMPARE(status, QDataStream::ReadPastEnd);
    }
};

QTEST_MAIN(tst_MkShapeRecords)
#include "tst_MkShapeRecords.moc"
