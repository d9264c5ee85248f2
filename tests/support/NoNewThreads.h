#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>

#include <sys/syscall.h>
#include <unistd.h>

// While it lives, the calling thread can start no other thread (nor
// process): it is moved into a control group of the kernel's pids
// controller that allows one task, itself. A thread that asks for another
// then gets EAGAIN, as on a machine out of threads, and std::thread throws
// std::system_error. Threads the process had before are left where they
// were; the thread goes back to its own group afterwards. Needs the cgroup
// v1 pids hierarchy and the right to make groups in it (root in CI);
// IsActive() says whether it could be set up.
class NoNewThreads
{
public:
    NoNewThreads()
        : fTid(QByteArray::number(static_cast<qlonglong>(syscall(SYS_gettid))))
        , fHome(HomeGroup())
        , fGroup(fHome + QStringLiteral("/kt-no-threads-") + QString::fromLatin1(fTid))
    {
        if (fHome.isEmpty())
            return;
        QDir().rmdir(fGroup); // one left behind by a test that crashed
        if (!QDir().mkdir(fGroup))
            return;
        fMade = true;
        fActive = Write(fGroup + QStringLiteral("/pids.max"), "1") && Write(fGroup + QStringLiteral("/tasks"), fTid);
    }
    ~NoNewThreads()
    {
        if (fActive)
            Write(fHome + QStringLiteral("/tasks"), fTid);
        if (fMade)
            QDir().rmdir(fGroup);
    }
    NoNewThreads(const NoNewThreads&) = delete;
    NoNewThreads& operator=(const NoNewThreads&) = delete;

    bool IsActive() const { return fActive; }

private:
    // The folder of the pids group the calling thread is in; "" without
    // the cgroup v1 pids hierarchy.
    static QString HomeGroup()
    {
        QFile file(QStringLiteral("/proc/thread-self/cgroup"));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        for (const QByteArray& line : file.readAll().split('\n')) {
            const QList<QByteArray> fields = line.split(':');
            if (fields.size() == 3 && fields[1] == "pids") {
                const QString home = QStringLiteral("/sys/fs/cgroup/pids") + QString::fromUtf8(fields[2]);
                return QFile::exists(home + QStringLiteral("/tasks")) ? home : QString();
            }
        }
        return {};
    }

    static bool Write(const QString& path, const QByteArray& text)
    {
        QFile file(path);
        return file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && file.write(text) == text.size();
    }

    QByteArray fTid;
    QString fHome;
    QString fGroup;
    bool fMade = false;
    bool fActive = false;
};
