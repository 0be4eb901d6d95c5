// z540-fakecontroller: stands in for the marking controller so that the
// program can be tried without a machine. It listens on 127.0.0.1 only.

#include "MkFakeController.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

// Exits with 2 on a bad argument and 1 when the port cannot be taken; otherwise it runs until the
// event loop ends.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("z540-fakecontroller"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
            "Stand-in for the Z540 marking controller on 127.0.0.1: prints every frame "
            "received and answers each mark with mark done."));
    parser.addHelpOption();
    // Port 0 is accepted and lets listen pick a free port; the port printed after listening is the
    // one actually taken.
    const QCommandLineOption portOption({QStringLiteral("p"), QStringLiteral("port")},
            QStringLiteral("TCP port to listen on (default 5000)."), QStringLiteral("port"),
            QStringLiteral("5000"));
    // The default -1, like any value below 0, makes the reported duration follow the points: 10 µs
    // each, at least 1 ms, so 50000 points report 500 ms and 20 points report 1 ms.
    const QCommandLineOption durationOption({QStringLiteral("d"), QStringLiteral("duration")},
            QStringLiteral("Mark duration to report in ms (default: 10 us per point)."),
            QStringLiteral("ms"), QStringLiteral("-1"));
    const QCommandLineOption quietOption({QStringLiteral("q"), QStringLiteral("quiet")},
            QStringLiteral("Do not print point packets."));
    const QCommandLineOption faultOption(QStringLiteral("fault"),
            QStringLiteral("Misbehave on purpose: drop (the connection in the middle of a mark), "
                           "stall (stop reading for a while, connection open), stray (bytes "
                           "before the mark-done), damaged (a reply cut short before the good "
                           "one), late (mark-done late), never (no mark-done)."),
            QStringLiteral("mode"));
    const QCommandLineOption everyOption(QStringLiteral("every"),
            QStringLiteral("The fault hits every n-th mark (default 1)."), QStringLiteral("n"),
            QStringLiteral("1"));
    const QCommandLineOption randomOption(QStringLiteral("random"),
            QStringLiteral("Each mark gets one of the faults at random with this chance in percent."),
            QStringLiteral("percent"));
    const QCommandLineOption seedOption(QStringLiteral("seed"),
            QStringLiteral("Seed of the random faults (default 1)."), QStringLiteral("n"),
            QStringLiteral("1"));
    const QCommandLineOption faultTimeOption(QStringLiteral("fault-ms"),
            QStringLiteral("How long a stall lasts and how late a late reply comes (default 500)."),
            QStringLiteral("ms"), QStringLiteral("500"));
    parser.addOption(portOption);
    parser.addOption(durationOption);
    parser.addOption(quietOption);
    parser.addOption(faultOption);
    parser.addOption(everyOption);
    parser.addOption(randomOption);
    parser.addOption(seedOption);
    parser.addOption(faultTimeOption);
    parser.process(app);

    QTextStream out(stdout);
    QTextStream err(stderr);
    bool ok = false;
    // toUInt fails on a sign or non-digits, and the range check rejects values past 65535 before
    // the cast to quint16 at listen could wrap them.
    const uint port = parser.value(portOption).toUInt(&ok);
    if (!ok || port > 0xFFFF) {
        err << "invalid port: " << parser.value(portOption) << Qt::endl;
        return 2;
    }
    const int duration = parser.value(durationOption).toInt(&ok);
    if (!ok) {
        err << "invalid duration: " << parser.value(durationOption) << Qt::endl;
        return 2;
    }
    const bool quiet = parser.isSet(quietOption);

    MkFakeController controller;
    controller.setMarkDuration(duration);
    // The fault time is checked even when no fault is asked for, and a negative one is rejected.
    const int faultTime = parser.value(faultTimeOption).toInt(&ok);
    if (!ok || faultTime < 0) {
        err << "invalid fault time: " << parser.value(faultTimeOption) << Qt::endl;
        return 2;
    }
    controller.setFaultTime(faultTime);
    // --fault wins over --random when both are given, and --every is read only here. faultFromName
    // answers NoFault for an unknown name, so the NoFault test also rejects a misspelled mode.
    if (parser.isSet(faultOption)) {
        const MkFakeController::Fault fault = MkFakeController::faultFromName(parser.value(faultOption));
        const int every = parser.value(everyOption).toInt(&ok);
        if (fault == MkFakeController::NoFault || !ok || every < 1) {
            err << "invalid fault: " << parser.value(faultOption) << " every " << parser.value(everyOption)
                << Qt::endl;
            return 2;
        }
        controller.setFault(fault, every);
    } else if (parser.isSet(randomOption)) {
        // --seed is read only together with --random; its default 1 makes two runs draw the same
        // faults.
        const int percent = parser.value(randomOption).toInt(&ok);
        bool seedOk = false;
        const uint seed = parser.value(seedOption).toUInt(&seedOk);
        if (!ok || percent < 0 || percent > 100 || !seedOk) {
            err << "invalid random faults: " << parser.value(randomOption) << " seed "
                << parser.value(seedOption) << Qt::endl;
            return 2;
        }
        controller.setRandomFaults(percent, seed);
    }
    if (!controller.listen(quint16(port))) {
        err << "cannot listen on 127.0.0.1:" << port << Qt::endl;
        return 1;
    }
    out << "listening on 127.0.0.1:" << controller.port() << Qt::endl;

    // The signals are connected after listen but before exec; connections are accepted from the
    // event loop, so none can arrive unseen.
    QObject::connect(&controller, &MkFakeController::clientConnected, [&out]() {
        out << "program connected" << Qt::endl;
    });
    QObject::connect(&controller, &MkFakeController::clientDisconnected, [&out]() {
        out << "program disconnected" << Qt::endl;
    });
    QObject::connect(&controller, &MkFakeController::payloadReceived,
                     [&out, quiet](const QByteArray &payload) {
        // With --quiet, payloads whose second byte is 0x01, the point packets, are not printed;
        // payloads shorter than 2 bytes always are.
        if (quiet && payload.size() >= 2 && quint8(payload.at(1)) == 0x01)
            return;
        // At most 16 bytes are shown in hex with spaces; a 20-byte payload shows its first 16
        // followed by " ...".
        out << MkFakeController::describe(payload) << "  [" << payload.left(16).toHex(' ')
            << (payload.size() > 16 ? " ..." : "") << "]" << Qt::endl;
    });
    // Rejection reasons go to stderr, so they still show when the frame log on stdout is
    // redirected.
    QObject::connect(&controller, &MkFakeController::errorFound, [&err](const QString &reason) {
        err << "rejected: " << reason << Qt::endl;
    });
    QObject::connect(&controller, &MkFakeController::markDoneSent, [&out](quint32 ms) {
        out << "mark done sent: " << ms << " ms" << Qt::endl;
    });
    QObject::connect(&controller, &MkFakeController::faultInjected,
                     [&out](MkFakeController::Fault fault, int mark) {
        out << "fault on mark " << mark << ": " << MkFakeController::faultName(fault) << Qt::endl;
    });

    // Returns only when the application quits; the controller and the streams the lambdas capture
    // by reference live until then.
    return app.exec();
}
