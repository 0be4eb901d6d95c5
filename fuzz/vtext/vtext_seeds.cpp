// Writes the record of a variable text holding every source kind, as a seed
// for fuzz_vtext, into the folder given as argument.
#include "MkSeedSources.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QTemporaryDir>

int main(int argc, char **argv)
{
    if (argc != 2)
        return 2;
    QCoreApplication app(argc, argv);
    QTemporaryDir files;
    MkVariantText text;
    addEverySourceKind(text, QDir(files.path()));
    QFile file(QDir(QString::fromLocal8Bit(argv[1])).filePath(QStringLiteral("seed-every-source")));
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    QDataStream out(&file);
    out.setVersion(QDataStream::Qt_5_9);
    text.save(out);
    return out.status() == QDataStream::Ok ? 0 : 1;
}
