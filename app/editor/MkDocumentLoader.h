#ifndef MKDOCUMENTLOADER_H
#define MKDOCUMENTLOADER_H

#include <QByteArray>
#include <QObject>
#include <QString>

#include <atomic>
#include <memory>

class QThread;

// Reads one mark file at a time in a thread of its own, so that the GUI
// thread stays free however large the file is; the caller measures the file
// first (MkDocumentFile::measure) and builds the document from the bytes
// (MkDocumentBuilder).
class MkDocumentLoader : public QObject
{
    Q_OBJECT

public:
    explicit MkDocumentLoader(QObject *parent = nullptr);
    // Waits for a reading still running.
    ~MkDocumentLoader() override;

    // Starts reading path; false (and nothing started) when busy.
    bool start(const QString &path);
    bool isBusy() const;
    // The running reading stops; no loaded signal follows.
    void cancel();

signals:
    // How much of the file is read, 0 to 100, in order.
    void progress(int percent);
    // error is empty when the file was read whole.
    void loaded(const QString &path, const QByteArray &bytes, const QString &error);

private:
    QThread *worker = nullptr;
    std::shared_ptr<std::atomic_bool> cancelled;
};

#endif // MKDOCUMENTLOADER_H
