#include "MkFileStamp.h"
#include "MkFreeUdpUrl.h"
#include "MkQueueCapture.h"
#include "MkSafeFile.h"
#include "MkTestWait.h"
#include "MkUdpSource.h"
#include "MkValueJournal.h"

#include <QNetworkDatagram>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <QtTest>

// The journal that keeps every frame a device sent on the disk before it
// is answered, and gives back to a job what its file does not hold.
namespace {
MkValueJournal::Frame frame(const QString &value)
{
    return {QStringLiteral("Udp 127.0.0.1:6002"), false, {value}};
}

QStringList values(const QList<MkValueJournal::Frame> &frames)
{
    QStringList values;
    for (const MkValueJournal::Frame &frame : frames)
        values.append(frame.clear ? QStringLiteral("(clear)") : frame.fields.value(0));
    return values;
}

// A store of the job: its new bytes replace the file at path once the
// journal's marker naming them is on the disk, as the job file writes it.
// refuse: the store fails after its marker (a crash before the rename).
bool store(MkValueJournal &journal, const MkValueJournal::Capture &capture, const QString &path,
           const QByteArray &bytes, bool refuse = false)
{
    QString error;
    const bool written = MkSafeFile::write(path, bytes, &error, MkSafeFile::KeepAccess, [&] {
        if (!journal.markReplacement(capture, MkSafeFile::replacement()))
            MkSafeFile::refuseReplacement(QStringLiteral("no marker"));
        else if (refuse)
            MkSafeFile::refuseReplacement(QStringLiteral("stopped"));
    });
    if (written)
        journal.landed(capture, path);
    return written;
}

// A job file written at job in folder, and the journal opened for it as the
// program opens it.
MkValueJournal &journalOfJob(const QTemporaryDir &folder, const QString &job)
{
    QTest::qVerify(MkSafeFile::write(job, "v0"), "MkSafeFile::write", "job file", __FILE__, __LINE__);
    MkValueJournal &journal = *MkValueJournal::open(folder.path());
    journal.setJob(job, MkFileStamp::of(job).identity(), {});
    return journal;
}

// Appends frames and waits until each is on the disk.
void keep(MkValueJournal &journal, const QStringList &frames)
{
    int onDisk = 0;
    for (const QString &value : frames) {
        const qint64 seq = MkValueJournal::newSeq();
        journal.append(seq, frame(value));
        journal.whenOnDisk(seq, [&onDisk] { ++onDisk; });
    }
    QTRY_COMPARE_WITH_TIMEOUT(onDisk, frames.size(), MkTestWait::LongMs);
}
} // namespace

class tst_MkValueJournal : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        MkValueJournal::failWrites(QString());
        MkValueJournal::close();
    }

    // What the job's file does not hold comes back when it is opened: the
    // frames after the latest marker naming the file as it stands. A store
    // that stopped before its rename names a file that is not there.
    void aJobReadsBackWhatItsFileDoesNotHold()
    {
        QTemporaryDir folder;
        const QString job = folder.filePath("job.sld");
        MkValueJournal &journal = journalOfJob(folder, job);
        const QByteArray opened = MkFileStamp::of(job).identity();

        keep(journal, {"A", "B"});
        const MkValueJournal::Capture first = journal.capture();
        keep(journal, {"C"}); // came while the store was written
        QVERIFY(store(journal, first, job, "v1"));
        const QByteArray stored = MkFileStamp::of(job).identity();
        keep(journal, {"D"});
        QVERIFY(!store(journal, journal.capture(), job, "v2", true));
        QCOMPARE(MkFileStamp::of(job).identity(), stored);
        keep(journal, {"E"});
        MkValueJournal::close();

        QCOMPARE(values(MkValueJournal::readFor(folder.path(), job, stored).frames), QStringList({"C", "D", "E"}));
        QCOMPARE(values(MkValueJournal::readFor(folder.path(), job, opened).frames),
                 QStringList({"A", "B", "C", "D", "E"}));
    }

    // A file the program did not write matches no marker: nothing is read
    // back, and the journal is kept aside, named.
    void aFileChangedOutsideReadsNothingBack()
    {
        QTemporaryDir folder;
        const QString job = folder.filePath("job.sld");
        MkValueJournal &journal = journalOfJob(folder, job);
        keep(journal, {"A", "B"});
        MkValueJournal::close();
        QVERIFY(MkSafeFile::write(job, "changed by another program"));

        const MkValueJournal::Replay replay =
            MkValueJournal::readFor(folder.path(), job, MkFileStamp::of(job).identity());
        QVERIFY(replay.frames.isEmpty());
        QCOMPARE(replay.unmatched, 2);
        QVERIFY(QFile::exists(replay.keptAside));
        QVERIFY(!QFile::exists(MkValueJournal::fileFor(folder.path(), job)));
    }

    // A job saved under a new name takes what its file does not hold along,
    // also when the program stopped before its journal followed it.
    void aJobSavedUnderANewNameTakesItsFramesAlong()
    {
        QTemporaryDir folder;
        MkValueJournal &journal = *MkValueJournal::open(folder.path());
        keep(journal, {"A"});
        const MkValueJournal::Capture capture = journal.capture();
        keep(journal, {"B"});
        const QString named = folder.filePath("named.sld");
        QVERIFY(store(journal, capture, named, "v1"));
        QCOMPARE(journal.jobPath(), named);
        keep(journal, {"C"});
        MkValueJournal::close();
        QCOMPARE(values(MkValueJournal::readFor(folder.path(), named, MkFileStamp::of(named).identity()).frames),
                 QStringList({"B", "C"}));
        // Nothing is left of the untitled job.
        QVERIFY(MkValueJournal::leftFromUntitled().isEmpty());

        // Stopped between the rename and the journal's move: the journal
        // that named the new file is found.
        MkValueJournal &again = *MkValueJournal::open(folder.path());
        keep(again, {"D"});
        const QString other = folder.filePath("other.sld");
        QVERIFY(MkSafeFile::write(other, "v2", nullptr, MkSafeFile::KeepAccess,
                                  [&] { again.markReplacement(again.capture(), MkSafeFile::replacement()); }));
        keep(again, {"E"});
        MkValueJournal::close();
        QCOMPARE(values(MkValueJournal::readFor(folder.path(), other, MkFileStamp::of(other).identity()).frames),
                 QStringList({"E"}));
    }

    // What an untitled job was answered for when the program stopped is
    // kept aside at the next start, and said.
    void anUntitledJobsValuesAreKeptAsideAtTheNextStart()
    {
        QTemporaryDir folder;
        keep(*MkValueJournal::open(folder.path()), {"A", "B"});
        MkValueJournal::close();
        MkValueJournal::open(folder.path());
        int frames = 0;
        const QString left = MkValueJournal::leftFromUntitled(&frames);
        QCOMPARE(frames, 2);
        QVERIFY(QFile::exists(left));
    }

    // A record cut short by a power cut ends what is read; the frames before it stand.
    void aTornRecordEndsTheJournal()
    {
        QTemporaryDir folder;
        const QString job = folder.filePath("job.sld");
        MkValueJournal &journal = journalOfJob(folder, job);
        const QByteArray identity = MkFileStamp::of(job).identity();
        keep(journal, {"A", "B"});
        MkValueJournal::close();
        QFile file(MkValueJournal::fileFor(folder.path(), job));
        QVERIFY(file.open(QIODevice::Append));
        file.write(QByteArray("\x00\x00\x00\x40\x12\x34", 6));
        file.close();
        QCOMPARE(values(MkValueJournal::readFor(folder.path(), job, identity).frames), QStringList({"A", "B"}));
    }

    // A journal grown past its bound keeps only what the job's file does not hold.
    void aGrownJournalKeepsOnlyWhatTheFileDoesNotHold()
    {
        QTemporaryDir folder;
        const QString job = folder.filePath("job.sld");
        MkValueJournal &journal = journalOfJob(folder, job);
        const QString value(1000, QLatin1Char('x'));
        keep(journal, QVector<QString>(MkValueJournal::compactBytes / 1000, value).toList());
        QVERIFY(QFileInfo(MkValueJournal::fileFor(folder.path(), job)).size() > MkValueJournal::compactBytes);
        QVERIFY(store(journal, journal.capture(), job, "v1"));
        keep(journal, {"after"});
        QTRY_VERIFY(QFileInfo(MkValueJournal::fileFor(folder.path(), job)).size() < 4096);
        MkValueJournal::close();
        QCOMPARE(values(MkValueJournal::readFor(folder.path(), job, MkFileStamp::of(job).identity()).frames),
                 QStringList({"after"}));
    }

    // An untitled job is never stored: its journal is begun again from what
    // the devices hold, so it never grows past its bound.
    void anUntitledJournalStaysBounded()
    {
        QTemporaryDir folder;
        MkValueJournal &journal = *MkValueJournal::open(folder.path());
        MkUdpSource source;
        source.insertData({"held"});
        const QString value(100, QLatin1Char('x'));
        keep(journal, QVector<QString>(MkValueJournal::untitledFrames + 10, value).toList());
        MkValueJournal::close();
        const QFileInfo file(MkValueJournal::fileFor(folder.path(), QString()));
        QVERIFY2(file.size() < 10 * 256 * MkValueJournal::untitledFrames / 100, qPrintable(QString::number(file.size())));
        MkValueJournal::open(folder.path());
        int frames = 0;
        MkValueJournal::leftFromUntitled(&frames);
        QVERIFY(frames >= 1 && frames <= 11);
    }

    // A device is answered for a value only once it is on the disk; one the
    // disk does not take is neither queued nor answered, and said.
    void aDeviceIsAnsweredOnlyForValuesOnTheDisk()
    {
        QTemporaryDir folder;
        MkValueJournal &journal = *MkValueJournal::open(folder.path());
        QSignalSpy notKept(&journal, &MkValueJournal::sigNotKept);
        MkUdpSource source(mkFreeUdpUrl());
        QVERIFY(source.initUdp());
        QUdpSocket peer;
        QVERIFY(peer.bind(QHostAddress(QHostAddress::LocalHost), 0));
        QByteArrayList replies;
        connect(&peer, &QUdpSocket::readyRead, this, [&] {
            while (peer.hasPendingDatagrams())
                replies.append(peer.receiveDatagram().data());
        });
        const auto send = [&](const QByteArray &value) {
            peer.writeDatagram("\x02" + value + "\x03", QHostAddress::LocalHost, quint16(source.getUrl().port()));
        };

        MkValueJournal::failWrites(QStringLiteral("No space left on device"));
        send("W1");
        QTRY_COMPARE_WITH_TIMEOUT(notKept.size(), 1, MkTestWait::LongMs);
        QCOMPARE(notKept.first().at(0).toString(), source.sourceName());
        QCOMPARE(notKept.first().at(2).toString(), QStringLiteral("No space left on device"));
        QCOMPARE(source.getDataNum(), 0);
        QTest::qWait(50);
        QVERIFY(replies.isEmpty());

        MkValueJournal::failWrites(QString());
        send("W2");
        QTRY_COMPARE_WITH_TIMEOUT(replies, QByteArrayList({"ok"}), MkTestWait::LongMs);
        QCOMPARE(source.update(), QStringLiteral("W2"));
    }

    // A store writes the queues as they stood when it began, whatever came
    // while its document was written in slices.
    void aStoreWritesTheQueuesAsCaptured()
    {
        MkUdpSource source;
        source.insertData({"A"});
        std::unique_ptr<MkQueueCapture> capture(new MkQueueCapture);
        source.insertData({"B"});
        QByteArray bytes;
        {
            QDataStream stream(&bytes, QIODevice::WriteOnly);
            source.save(stream);
        }
        capture.reset();
        MkUdpSource stored;
        QDataStream stream(bytes);
        QVERIFY(stored.load(stream));
        QCOMPARE(stored.getDataNum(), 1);
        QCOMPARE(stored.update(), QStringLiteral("A"));
    }
};

QTEST_GUILESS_MAIN(tst_MkValueJournal)
#include "tst_MkValueJournal.moc"
