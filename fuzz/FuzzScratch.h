#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <sys/types.h>
#include <unistd.h>

// The files one input goes through. The folder is private to the process
// (made once, mode 0700, removed when the run ends) and is emptied when the
// input is done, whichever way it leaves, so that no input finds what an
// earlier one left behind (a damaged copy, a rewritten file, a folder made on
// the way) and nothing piles up over millions of inputs. A folder that
// cannot be emptied stops the run: every later input would start from it.
//
// A crash, a timeout or libFuzzer's memory limit ends the process without
// running its destructors and leaves its folder with the input in it; the
// next fuzzing process removes the folders of processes that have ended
// (the process id is part of the name), so that runs that go on past such
// ends (-fork) leave nothing behind either.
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
            const bool removed = entry.isDir() && !entry.isSymLink() ? QDir(entry.filePath()).removeRecursively()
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
    static constexpr char kPrefix[] = "korveltarnix-fuzz-";

    // In memory where the system has a folder for it: files are synced to
    // disk as they are saved, which on a disk costs more than reading them.
    static QString Parent()
    {
        const QString shared = QStringLiteral("/dev/shm");
        return QFileInfo(shared).isDir() && QFileInfo(shared).isWritable() ? shared : QDir::tempPath();
    }

    static void RemoveFoldersOfEndedProcesses(const QString& parent)
    {
        const QString prefix = QLatin1String(kPrefix);
        const QFileInfoList folders =
            QDir(parent).entryInfoList({prefix + QLatin1Char('*')}, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
        for (const QFileInfo& folder : folders) {
            if (folder.isSymLink() || folder.ownerId() != ::getuid())
                continue;
            bool isNumber = false;
            const pid_t owner = folder.fileName().mid(prefix.size()).section(QLatin1Char('-'), 0, 0).toInt(&isNumber);
            if (isNumber && owner > 0 && ::kill(owner, 0) != 0 && errno == ESRCH)
                QDir(folder.filePath()).removeRecursively();
        }
    }

    // The name pattern of this process's folder, once the folders of ended
    // processes are gone.
    static QString FolderTemplate()
    {
        const QString parent = Parent();
        RemoveFoldersOfEndedProcesses(parent);
        return parent + QLatin1Char('/') + QLatin1String(kPrefix) + QString::number(::getpid())
               + QStringLiteral("-XXXXXX");
    }

    static QTemporaryDir& Folder()
    {
        static QTemporaryDir folder(FolderTemplate());
        if (!folder.isValid())
            std::abort();
        return folder;
    }
};
