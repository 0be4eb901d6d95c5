// Writes reply streams of the battery device as seeds for fuzz_battery into
// the folder given as argument: replies of several values in the device's
// form (STX, decimal text, ETX), a reply that is no number and a stray byte,
// each behind a first byte that picks how the stream is cut into reads.
#include <QByteArray>
#include <QDir>
#include <QFile>

int main(int argc, char **argv)
{
    if (argc != 2)
        return 2;
    const QDir out(QString::fromLocal8Bit(argv[1]));
    const auto reply = [](const QByteArray &text) { return "\x02" + text + "\x03"; };
    const QByteArray streams[] = {
        reply("123"),
        reply("0") + reply("87") + reply("100"),
        reply("ab") + "x" + reply("-5"),
        reply("2147483648") + reply(" 42 "),
    };
    // Reads of at most 5, 8 and 32 bytes.
    const char reads[] = {'\x04', '\x07', '\x1F'};
    int n = 0;
    for (const QByteArray &stream : streams) {
        for (char read : reads) {
            QFile file(out.filePath(QStringLiteral("seed-battery-%1").arg(++n)));
            if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray(1, read) + stream) < 0)
                return 1;
        }
    }
    return 0;
}
