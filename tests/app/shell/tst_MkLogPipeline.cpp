/*
 * Sends one warning through the installed message handler and checks that it arrives in three
 * places: as JSON on a WebSocket, as a row in the window's tree and as a line in the log file. The
 * program folder points at a temporary directory, and a free port is written into Factory.ini
 * before the window and manager are built; the handler is installed only after both exist. A scope
 * guard restores the handler, the clock and the folder however the test ends. The file is read
 * only after the handler is restored and the manager stopped.
 */
#include "MkClock.h"
#include "MkFileLog.h"
#include "MkLogMag.h"
#include "MkMessageHandler.h"
#include "MkProgramFolder.h"
#include "MkTestWait.h"
#include "MkWidgetLog.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>
#include <QSettings>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QWebSocket>
#include <QtTest>

namespace {
Q_LOGGING_CATEGORY(lcTest, "Z540.LogMkPipelineTest")

quint16 freePort()
{
    // Listening on port 0 lets the system pick a free port. The probe closes when it leaves scope,
    // leaving the number free for the pipeline. A result of 0 means listening failed.
    QTcpServer probe;
    return probe.listen(QHostAddress::Any, 0) ? probe.serverPort() : 0;
}
} // namespace

// The whole pipeline as start-up wires it: handler, manager, file, WebSocket and window.
class tst_MkLogPipeline : public QObject
{
    Q_OBJECT

private slots:
    void oneWarningReachesTheFileTheSocketAndTheWindow()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        MkProgramFolder::setPath(folder.path());
        const quint16 port = freePort();
        QVERIFY(port != 0);
        QSettings(MkProgramFolder::filePath(QStringLiteral("Factory.ini")), QSettings::IniFormat)
            .setValue(QStringLiteral("Log/WebSocketPort"), port);

        MkWidgetLog window;
        MkLogMag manager;
        MkMessageHandler::install();
        // Declared after the window and manager, so it is destroyed before them and the handler is
        // undone while both still exist.
        const auto restore = qScopeGuard([] {
            MkMessageHandler::restore();
            MkClock::setNow(QDateTime());
            MkProgramFolder::setPath(QString());
        });

        QWebSocket viewer;
        QStringList received;
        connect(&viewer, &QWebSocket::textMessageReceived, [&received](const QString &text) { received << text; });
        // The server comes up with the manager's first run.
        const auto connected = [&viewer, port] {
            // Opened again only while unconnected, since the server may not be listening yet; the
            // retrying wait keeps calling this until the socket is connected.
            if (viewer.state() == QAbstractSocket::UnconnectedState)
                viewer.open(QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(port)));
            return viewer.state() == QAbstractSocket::ConnectedState;
        };
        QTRY_VERIFY_WITH_TIMEOUT(connected(), MkTestWait::LongMs);

        // The line carries the record's own time, in the file and in the window.
        MkClock::setNow(QDateTime(QDate(2024, 3, 3), QTime(14, 5, 9, 120)));
        qCWarning(lcTest) << "end to end";

        // Exactly one text frame is expected for the one warning.
        QTRY_COMPARE_WITH_TIMEOUT(received.size(), 1, MkTestWait::LongMs);
        const QJsonObject json = QJsonDocument::fromJson(received.first().toUtf8()).object();
        QCOMPARE(json.value(QStringLiteral("msg")).toString(), QStringLiteral("end to end"));
        QCOMPARE(json.value(QStringLiteral("type")).toString(), QStringLiteral("Warning"));
        QCOMPARE(json.value(QStringLiteral("category")).toString(), QStringLiteral("Z540.LogMkPipelineTest"));

        auto *tree = window.findChild<QTreeWidget *>(QStringLiteral("treeWidget"));
        QTRY_COMPARE_WITH_TIMEOUT(tree->topLevelItemCount(), 1, MkTestWait::LongMs);
        // Column 0 holds the fixed clock time down to the millisecond, and column 3 holds the
        // message.
        QCOMPARE(tree->topLevelItem(0)->text(0), QStringLiteral("2024-03-03 14:05:09.120"));
        QCOMPARE(tree->topLevelItem(0)->text(3), QStringLiteral("end to end"));

        MkMessageHandler::restore();
        manager.stop();
        const QStringList logs = QDir(MkFileLog::folder()).entryList(QDir::Files);
        QCOMPARE(logs.size(), 1);
        QFile log(QDir(MkFileLog::folder()).filePath(logs.first()));
        QVERIFY(log.open(QIODevice::ReadOnly));
        // In the file the same time starts the line, and the line ends in a carriage return and a
        // line feed.
        QVERIFY(log.readAll().contains("2024-03-03 14:05:09.120 Warning: end to end\r\n"));
    }
};

QTEST_MAIN(tst_MkLogPipeline)
#include "tst_MkLogPipeline.moc"
