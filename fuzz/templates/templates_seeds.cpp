// Writes date and time template files as seeds for fuzz_templates into the
// folder given as argument, behind the first byte that names the file (even:
// "date", odd: "time"): the factory copies, and the files the template
// dialogs save after adding a template (and, for dates, renaming a month).
#include "MkAppFuzzSetup.h"
#include "MkDateSource.h"
#include "MkTimeSource.h"

#include <QDir>

int main(int argc, char **argv)
{
    if (argc != 2)
        return 2;
    QTemporaryDir *folder = mkAppFuzzSetup("templates_seeds");
    const QDir out(QString::fromLocal8Bit(argv[1]));
    const auto seed = [&out](const QString &name, char first, const QByteArray &bytes) {
        mkWriteFile(out.filePath(QStringLiteral("seed-templates-") + name), QByteArray(1, first) + bytes);
    };
    seed(QStringLiteral("date-factory"), 0, mkReadFile(QStringLiteral(":/Resources/date")));
    seed(QStringLiteral("time-factory"), 1, mkReadFile(QStringLiteral(":/Resources/time")));

    {
        MkDateSource date;
        date.getVecDateTemplate().append({{0, 2, 4}, {QStringLiteral("/"), QStringLiteral("/"), QString()}});
        date.getQmapField().insert(QStringLiteral("JanEN"), QStringLiteral("JANUARY"));
        date.saveFieldAndTemplate();
        MkTimeSource time;
        time.getListTimeTemplate().append({{1, 2, 4}, {QStringLiteral(":"), QStringLiteral(" "), QString()}});
        time.saveTemplate();
    }
    seed(QStringLiteral("date-changed"), 2, mkReadFile(QDir(folder->path()).filePath(QStringLiteral("date"))));
    seed(QStringLiteral("time-changed"), 3, mkReadFile(QDir(folder->path()).filePath(QStringLiteral("time"))));
    return 0;
}
