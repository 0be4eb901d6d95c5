// Writes text files of values as seeds for fuzz_txt into the folder given as
// argument, behind a first byte that picks the read-ahead (bits 0 to 2) and
// when the source is copied (the rest): serial numbers with Unix and Windows
// line ends, blank and padded lines, Chinese in UTF-8 and in GBK (whole and
// among ASCII lines), UTF-16 both ways round after its mark, CR line ends, a
// UTF-8 byte-order mark, no final line end, and a line longer than the
// source keeps.
#include <QByteArray>
#include <QDir>
#include <QFile>

int main(int argc, char **argv)
{
    if (argc != 2)
        return 2;
    const QDir out(QString::fromLocal8Bit(argv[1]));
    QByteArray serials;
    for (int i = 1; i <= 40; ++i)
        serials += "SN" + QByteArray::number(100000 + i) + '\n';
    const QList<QPair<char, QByteArray>> files = {
        {'\x00', serials},
        {'\x0B', "A-1\r\nA-2\r\n\r\n  A-4  \r\n"},
        {'\x1A', QString::fromUtf8("批号一\n批号二\n\t中文 \n").toUtf8()},
        {'\x21', "\xEF\xBB\xBF" "first\nlast"},
        {'\x12', "short\n" + QByteArray(5000, 'x') + "\n" + QByteArray(20000, 'y') + "\nend\n"},
        {'\x09', "LOT-1\r\n\xC5\xFA\xBA\xC5\xD2\xBB\r\nLOT-3\r\n"},
        {'\x13', "\xFF\xFE" + QByteArray("L\0O\0T\0\r\0\n\0\x79\x62\xF7\x53\r\0", 16)},
        {'\x02', "\xFE\xFF" + QByteArray("\0A\0\n\x62\x79\0\r\0B", 10)},
        {'\x2C', "SN1\rSN2\r\rSN4\r"},
    };
    int n = 0;
    for (const auto &file : files) {
        QFile seed(out.filePath(QStringLiteral("seed-txt-%1").arg(++n)));
        if (!seed.open(QIODevice::WriteOnly) || seed.write(QByteArray(1, file.first) + file.second) < 0)
            return 1;
    }
    return 0;
}
