// Writes a data-stream file from its readable XML description.
//
//     mkstreamfile <description.xml> <output>
//
// Every element of the description other than the root and <record> is one
// value, written in document order with QDataStream (Qt 5.9, big-endian,
// double precision): <uint32>, <int32>, <bool> (true/false), <double> and
// <string> (<string null="true"/> for a null string). <record> only groups.

#include <QCoreApplication>
#include <QDataStream>
#include <QFile>
#include <QSaveFile>
#include <QTextStream>
#include <QXmlStreamReader>

namespace {
// Writes the value of the element the reader stands on; false on an unknown
// element or a value that does not read as its type.
bool writeValue(QDataStream &out, QXmlStreamReader &reader)
{
    const QString type = reader.name().toString();
    const bool null = reader.attributes().value(QLatin1String("null")) == QLatin1String("true");
    const QString text = reader.readElementText();
    bool ok = true;
    if (type == QLatin1String("uint32")) {
        out << quint32(text.toUInt(&ok));
    } else if (type == QLatin1String("int32")) {
        out << qint32(text.toInt(&ok));
    } else if (type == QLatin1String("double")) {
        out << text.toDouble(&ok);
    } else if (type == QLatin1String("bool")) {
        ok = text == QLatin1String("true") || text == QLatin1String("false");
        out << (text == QLatin1String("true"));
    } else if (type == QLatin1String("string")) {
        out << (null ? QString() : QString(QLatin1String("")).append(text));
    } else {
        ok = false;
    }
    if (!ok)
        reader.raiseError(QStringLiteral("bad <%1> \"%2\"").arg(type, text));
    return ok;
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        err << "usage: mkstreamfile <description.xml> <output>\n";
        return 2;
    }

    QFile description(args.at(1));
    if (!description.open(QIODevice::ReadOnly)) {
        err << "cannot open " << args.at(1) << "\n";
        return 1;
    }
    QSaveFile output(args.at(2));
    if (!output.open(QIODevice::WriteOnly)) {
        err << "cannot write " << args.at(2) << "\n";
        return 1;
    }
    QDataStream out(&output);
    out.setVersion(QDataStream::Qt_5_9);

    QXmlStreamReader reader(&description);
    bool inRoot = false;
    while (!reader.atEnd() && !reader.hasError()) {
        reader.readNext();
        if (!reader.isStartElement())
            continue;
        if (!inRoot) {
            inRoot = true;
            continue;
        }
        if (reader.name() != QLatin1String("record"))
            writeValue(out, reader);
    }
    if (reader.hasError()) {
        err << args.at(1) << ":" << reader.lineNumber() << ": " << reader.errorString() << "\n";
        return 1;
    }
    if (out.status() != QDataStream::Ok || !output.commit()) {
        err << "cannot write " << args.at(2) << "\n";
        return 1;
    }
    return 0;
}
