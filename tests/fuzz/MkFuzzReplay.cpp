// Runs a fuzz target's entry point, built with the normal compiler, on the
// files given and every file of the folders given: each file is one input,
// a folder's in name order. A target that fails an input aborts, which
// fails the run.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdint>
#include <cstdio>

extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int *argc, char ***argv);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <file or folder>...\n", argv[0]);
        return 2;
    }
    QStringList folders;
    for (int i = 1; i < argc; ++i)
        folders.append(QString::fromLocal8Bit(argv[i]));
    if (LLVMFuzzerInitialize)
        LLVMFuzzerInitialize(&argc, &argv);

    int inputs = 0;
    for (const QString &path : qAsConst(folders)) {
        const QFileInfo given(path);
        if (!given.exists()) {
            std::fprintf(stderr, "no file or folder %s\n", qPrintable(path));
            return 1;
        }
        const QFileInfoList files = given.isDir()
                ? QDir(path).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name)
                : QFileInfoList{given};
        for (const QFileInfo &file : files) {
            QFile input(file.filePath());
            if (!input.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "cannot read %s\n", qPrintable(file.filePath()));
                return 1;
            }
            const QByteArray bytes = input.readAll();
            std::printf("%s (%d bytes)\n", qPrintable(file.filePath()), int(bytes.size()));
            std::fflush(stdout);
            LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size()));
            ++inputs;
        }
    }
    std::printf("%d inputs replayed\n", inputs);
    // No input at all means the seeds went missing.
    return inputs > 0 ? 0 : 1;
}
