#pragma once

// A control group of the kernel's pids controller that allows `tasks`
// processes and threads in all: a program started in it finds the system
// short of threads, as on a machine where it has used up its share. The
// group is made beside the test's own and removed when the object goes
// (after the program in it ended). Needs the cgroup v1 pids hierarchy and the
// right to make groups in it (root in CI); IsActive() says whether it could
// be set up.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>

#include <utility>

#include <fcntl.h>
#include <unistd.h>

class PidsGroup
{
public:
    explicit PidsGroup(int tasks)
    {
        QFile own(QStringLiteral("/proc/self/cgroup"));
        if (!own.open(QIODevice::ReadOnly))
            return;
        for (const QByteArray& line : own.readAll().split('\n')) {
            const QList<QByteArray> fields = line.split(':');
            if (fields.size() == 3 && fields[1] == "pids")
                fGroup = QStringLiteral("/sys/fs/cgroup/pids") + QString::fromUtf8(fields[2])
                         + QStringLiteral("/kt-few-tasks-%1").arg(::getpid());
        }
        if (fGroup.isEmpty() || !QDir().mkdir(fGroup))
            return;
        fMade = true;
        QFile limit(fGroup + QStringLiteral("/pids.max"));
        fTasksFile = QFile::encodeName(fGroup + QStringLiteral("/tasks"));
        fActive = limit.open(QIODevice::WriteOnly) && limit.write(QByteArray::number(tasks)) > 0;
    }
    ~PidsGroup()
    {
        if (fMade)
            QDir().rmdir(fGroup);
    }
    PidsGroup(const PidsGroup&) = delete;
    PidsGroup& operator=(const PidsGroup&) = delete;

    bool IsActive() const { return fActive; }

    // Moves the calling process into the group; for a child process between
    // fork and exec (QProcess::setChildProcessModifier), so only system calls.
    void Join() const
    {
        const int file = ::open(fTasksFile.constData(), O_WRONLY);
        if (file < 0)
            return;
        char text[24];
        int length = 0;
        for (long pid = ::getpid(); pid > 0; pid /= 10)
            text[length++] = char('0' + pid % 10);
        for (int i = 0; i < length / 2; ++i)
            std::swap(text[i], text[length - 1 - i]);
        [[maybe_unused]] const ssize_t written = ::write(file, text, size_t(length));
        ::close(file);
    }

private:
    QString fGroup;
    QByteArray fTasksFile;
    bool fMade = false;
    bool fActive = false;
};
