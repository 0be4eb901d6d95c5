// Writes workbooks as seeds for fuzz_xlsx into the folder given as argument:
// the spreadsheet fixtures of the tests (tests/markdata/data, from a real
// writer and put together by hand) as they are, behind a first byte 0, and
// as parts, behind 1, and one workbook made of its parts stored, behind 0.
#include "MkXlsxParts.h"

#include <QDir>
#include <QFile>

int main(int argc, char **argv)
{
    if (argc != 2)
        return 2;
    const QDir out(QString::fromLocal8Bit(argv[1]));
    const QDir fixtures(QStringLiteral(MK_ROOT "/tests/markdata/data"));
    const auto seed = [&out](const QString &name, char first, const QByteArray &bytes) {
        QFile file(out.filePath(QStringLiteral("seed-xlsx-") + name));
        return file.open(QIODevice::WriteOnly) && file.write(QByteArray(1, first) + bytes) >= 0;
    };
    const QStringList names = fixtures.entryList({QStringLiteral("*.xlsx")}, QDir::Files, QDir::Name);
    if (names.isEmpty())
        return 1;
    for (const QString &name : names) {
        QFile file(fixtures.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            return 1;
        const QByteArray package = file.readAll();
        const MkXlsxPartList parts = mkXlsxUnpack(package);
        if (parts.isEmpty() || !seed(name, 0, package) || !seed(name + QStringLiteral(".parts"), 1, mkXlsxJoinParts(parts)))
            return 1;
        if (name == QLatin1String("sources.xlsx") && !seed(QStringLiteral("stored-") + name, 0, mkXlsxPack(parts)))
            return 1;
    }
    return 0;
}
