#pragma once

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// The one application object of a fuzzing run, made on first use and never
// destroyed: widgets, pictures and fonts need it, and tearing Qt down between
// inputs would cost more than the parsing being tested. libFuzzer's own
// arguments are kept away from it.
inline void StartFuzzApplication()
{
    static QApplication* const application = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // Library warnings about damaged input are expected by the thousand.
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        static int argc = 1;
        static char name[] = "fuzz";
        static char* argv[] = {name, nullptr};
        return new QApplication(argc, argv);
    }();
    (void)application;
}

inline QByteArray FuzzBytes(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

// The files one input goes through. The folder is private to the run (made
// once, mode 0700, gone when the run ends normally) and is emptied when the input is
// done, whichever way it leaves, so that no input finds what an earlier one
// left behind (a damaged copy, a rewritten file, a folder made on the way)
// and nothing piles up on disk over millions of inputs. A folder that cannot
// be emptied stops the run: every later input would start from it.
class FuzzScratch
{
public:
    FuzzScratch() { (void)Folder(); }
    ~FuzzScratch()
    {
        QDir folder(Folder().path());
        const QFileInfoList left =
            folder.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QFileInfo& entry : left) {
            const bool removed = entry.isDir() && !entry.isSymLink()
                                     ? QDir(entry.filePath()).removeRecursively()
                                     : QFile::remove(entry.filePath());
            if (!removed)
                std::abort();
        }
    }
    FuzzScratch(const FuzzScratch&) = delete;
    FuzzScratch& operator=(const FuzzScratch&) = delete;

    static QString Path() { return Folder().path(); }

    // Writes `bytes` to a file of that name in the folder; its path.
    QString Write(const QString& name, const QByteArray& bytes) const
    {
        const QString path = Folder().filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            std::abort();
        return path;
    }

private:
    static QTemporaryDir& Folder()
    {
        // In memory where the system has a folder for it: files are synced
        // to disk as they are saved, which on a disk costs more than reading
        // them.
        static QTemporaryDir folder(
            (QFileInfo(QStringLiteral("/dev/shm")).isWritable() ? QStringLiteral("/dev/shm") : QDir::tempPath())
            + QStringLiteral("/korveltarnix-fuzz-XXXXXX"));
        if (!folder.isValid())
            std::abort();
        return folder;
    }
};
