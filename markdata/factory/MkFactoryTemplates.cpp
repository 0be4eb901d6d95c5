// Writes the factory copies of the "date" and "time" template files, which the
// library carries as the resources ":/Resources/date" and ":/Resources/time".
// Usage: MkFactoryTemplates <output folder>

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QString>
#include <QVector>

#include <cstdio>
#include <functional>
#include <initializer_list>
#include <utility>

namespace {
// One template: a text for each field, paired by index with its field code.
struct Template
{
    QVector<QString> texts;
    QVector<qint32> fieldCodes;
};

using Piece = std::pair<int, const char *>;

// Pieces not listed are filled with the "nothing" code and an empty text.
Template makeTemplate(std::initializer_list<Piece> pieces, int length, int nothingCode)
{
    // Listed pieces come first in order, then padding up to length: {{0,"/"},{2,"/"},{4,""}} with
    // length 7 and code 6 gives codes [0,2,4,6,6,6,6] and texts ["/","/","","","","",""]. Pieces
    // beyond length are kept, not cut.
    Template result;
    for (const Piece &piece : pieces) {
        result.fieldCodes.append(piece.first);
        result.texts.append(QString::fromUtf8(piece.second));
    }
    while (result.fieldCodes.size() < length) {
        result.fieldCodes.append(nothingCode);
        result.texts.append(QString::fromUtf8(""));
    }
    return result;
}

QDataStream &operator<<(QDataStream &out, const Template &t)
{
    // Texts go out before codes; QVector streaming writes each vector's count ahead of its items.
    return out << t.texts << t.fieldCodes;
}

// Date field codes: 0 year, 1 two-digit year, 2 month, 3 month name, 4 day,
// 5 weekday name, 6 nothing.
QVector<Template> dateTemplates()
{
    // Every date template has 7 fields; a piece with the nothing code 6 still carries its text, as
    // some templates below use for leading and trailing text.
    const int n = 7;
    const int none = 6;
    return {
        makeTemplate({{0, "/"}, {2, "/"}, {4, ""}}, n, none),
        makeTemplate({{1, "/"}, {2, "/"}, {4, ""}}, n, none),
        makeTemplate({{0, "-"}, {2, "-"}, {4, ""}}, n, none),
        makeTemplate({{5, ""}}, n, none),
        makeTemplate({{6, "生成日期"}, {0, "/"}, {2, "/"}, {4, ""}}, n, none),
        makeTemplate({{6, "生成日期"}, {1, "/"}, {2, "/"}, {4, ""}}, n, none),
        makeTemplate({{6, "生成日期"}, {0, "/"}, {2, "/"}, {4, ""}, {6, "合格"}}, n, none),
        makeTemplate({{2, "."}, {4, "."}, {0, ""}}, n, none),
    };
}

QMap<QString, QString> dateFieldMap()
{
    // QMap orders its keys, so the file holds these pairs sorted by key rather than in this order.
    const std::pair<const char *, const char *> entries[] = {
        {"Mon", "星期一"}, {"Tue", "星期二"}, {"Wed", "星期三"}, {"Thur", "星期四"},
        {"Fri", "星期五"}, {"Sat", "星期六"}, {"Sun", "星期天"},
        {"JanEN", "January"}, {"FebEN", "February"}, {"MarEN", "March"},
        {"AprEN", "April"}, {"MayEN", "May"}, {"JunEN", "June"}, {"JulyEN", "July"},
        {"AugtEN", "August"}, {"SeptEN", "September"}, {"OctEN", "October"},
        {"NovEN", "November"}, {"DecEN", "December"},
    };
    QMap<QString, QString> map;
    for (const auto &entry : entries)
        map.insert(QString::fromUtf8(entry.first), QString::fromUtf8(entry.second));
    return map;
}

// Time field codes: 0 hour of 24, 1 hour of 12, 2 minute, 3 second, 4 AM/PM, 5 nothing.
QVector<Template> timeTemplates()
{
    // Every time template has 6 fields, 5 being the nothing code.
    const int n = 6;
    const int none = 5;
    return {
        makeTemplate({{0, "/"}, {2, "/"}, {3, ""}}, n, none),
        makeTemplate({{1, "/"}, {2, "/"}, {3, ""}}, n, none),
        makeTemplate({{1, ":"}, {2, ":"}}, n, none),
        makeTemplate({{1, "::"}, {2, ""}}, n, none),
        makeTemplate({{5, ""}, {2, "::"}, {3, ""}}, n, none),
        makeTemplate({{1, ":"}, {2, ":"}, {3, ""}, {4, ""}}, n, none),
        makeTemplate({{0, ":"}, {2, ":"}, {3, ""}, {5, "合格"}}, n, none),
        makeTemplate({{0, "-"}, {2, "-"}, {3, ""}}, n, none),
    };
}

bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    // A short write counts as a failure just as an open that fails does.
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

QByteArray streamed(const std::function<void(QDataStream &)> &write)
{
    QByteArray content;
    QDataStream out(&content, QIODevice::WriteOnly);
    // A fixed stream version makes the bytes the same whichever Qt builds the tool.
    out.setVersion(QDataStream::Qt_5_9);
    write(out);
    return content;
}
} // namespace

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    // mkpath(".") makes the folder and any missing parents; a folder that already exists passes.
    if (!folder.mkpath(QStringLiteral(".")))
        return 1;

    // The date file holds the templates then the name map; the time file holds the templates then
    // the AM and PM texts.
    const QByteArray date = streamed([](QDataStream &out) { out << dateTemplates() << dateFieldMap(); });
    const QByteArray time = streamed([](QDataStream &out) {
        out << timeTemplates() << QStringLiteral("AM") << QStringLiteral("PM");
    });
    // && stops at the first failure, so the time file is not written when the date file fails.
    // Exit 2 means bad usage, 1 a folder or file that could not be written.
    const bool ok = writeFile(folder.filePath(QStringLiteral("date")), date)
                    && writeFile(folder.filePath(QStringLiteral("time")), time);
    return ok ? 0 : 1;
}
