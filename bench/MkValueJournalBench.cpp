/*
 * Measures what the value journal costs, in two ways, and fills MkValueJournalBench::Result.
 * answeredPerSecond drives a datagram source from a loopback peer that sends its next value only
 * after each "ok". run measures that rate once with the journal closed and once with it open, then
 * times 21 replacements of a 12 KB job file, plain and with the journal's marker, and keeps the
 * medians. run closes the journal at its start and again at its end.
 */
#include "MkValueJournalBench.h"

#include "MkFileStamp.h"
#include "MkFreeUdpUrl.h"
#include "MkSafeFile.h"
#include "MkUdpSource.h"
#include "MkValueJournal.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkDatagram>
#include <QTimer>
#include <QUdpSocket>

#include <algorithm>

namespace {
// Values answered in seconds to a peer that sends its next value on each "ok".
double answeredPerSecond(double seconds)
{
    MkUdpSource source(mkFreeUdpUrl());
    if (!source.initUdp())
        return -1;
    source.setCacheNum(1 << 20);
    QUdpSocket peer;
    peer.bind(QHostAddress(QHostAddress::LocalHost), 0);
    const quint16 port = quint16(source.getUrl().port());
    int answered = 0;
    // Each value is framed by the bytes 0x02 and 0x03 and numbered by the answers so far, so
    // successive values differ.
    const auto send = [&] { peer.writeDatagram("\x02" "value" + QByteArray::number(answered) + "\x03", QHostAddress::LocalHost, port); };
    QObject::connect(&peer, &QUdpSocket::readyRead, [&] {
        while (peer.hasPendingDatagrams()) {
            if (peer.receiveDatagram().data() == "ok") {
                ++answered;
                send();
            }
        }
    });
    // The queue is kept short, as marks would keep it.
    QTimer marks;
    // Every 10 ms the timer drains the source, calling update and keep while values are queued, so
    // the queue stays short for the whole run.
    QObject::connect(&marks, &QTimer::timeout, [&] {
        while (source.getDataNum() > 0) {
            source.update();
            source.keep();
        }
    });
    marks.start(10);
    QEventLoop loop;
    QTimer::singleShot(int(seconds * 1000), &loop, &QEventLoop::quit);
    QElapsedTimer clock;
    clock.start();
    send();
    loop.exec();
    // Divides by the clock's own elapsed time, not by seconds, since the loop may quit later than
    // asked: 5,000 answers over 5.0 s gives 1,000 a second.
    return answered / (clock.elapsed() / 1000.0);
}

double median(QVector<double> values)
{
    std::sort(values.begin(), values.end());
    // For an even count this is the upper of the two middle values; an empty list gives 0.
    return values.isEmpty() ? 0 : values.at(values.size() / 2);
}
} // namespace

bool MkValueJournalBench::run(const QString &folder, double seconds, Result *result, QString *error)
{
    MkValueJournal::close();
    // Measured with the journal closed and again with it open, so the two rates differ only by the
    // journal.
    result->answeredPerSecondWithout = answeredPerSecond(seconds);
    MkValueJournal *journal = MkValueJournal::open(folder);
    result->answeredPerSecond = answeredPerSecond(seconds);

    // A label's job file (12 KB), replaced 21 times each way.
    const QString job = QDir(folder).filePath(QStringLiteral("bench-job.sld"));
    const QByteArray bytes(12 * 1024, 'j');
    QVector<double> plain, marked;
    for (int i = 0; i < 21; ++i) {
        QElapsedTimer clock;
        clock.start();
        if (!MkSafeFile::write(job, bytes, error))
            return false;
        plain << clock.nsecsElapsed() / 1e6;
        clock.restart();
        const MkValueJournal::Capture capture = journal->capture();
        // The marker runs as the write's callback, with a capture taken just before and the
        // replacement that MkSafeFile reports.
        if (!MkSafeFile::write(job, bytes, error, MkSafeFile::KeepAccess,
                               [&] { journal->markReplacement(capture, MkSafeFile::replacement()); }))
            return false;
        marked << clock.nsecsElapsed() / 1e6;
    }
    result->storeMs = median(plain);
    result->storeMarkedMs = median(marked);
    MkValueJournal::close();
    // Succeeds only if both rates are above zero; a source whose initUdp fails gives -1 and so
    // fails here.
    return result->answeredPerSecond > 0 && result->answeredPerSecondWithout > 0;
}
