#pragma once

#include <QFile>
#include <QString>

#include <atomic>
#include <chrono>
#include <thread>

#include <cerrno>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

// Another user who can write the folder, swapping a pipe in for the file at
// `path` and back, as fast as the system allows, for the life of the object:
// a reader that looks at the file first and opens it after is caught between
// the two. The file must exist; the pipe is made beside it.
//
// A read that waits on the pipe would hang the test. After `patience` the
// swapping stops and every pipe in place is opened for writing and closed
// again, over and over, so each waiting read returns (with an empty file)
// and the test goes on to fail on Released() instead of hanging.
class PipeSwap
{
public:
    explicit PipeSwap(const QString& path, std::chrono::milliseconds patience = std::chrono::seconds(5))
        : fPath(QFile::encodeName(path)), fSpare(QFile::encodeName(path + QStringLiteral(".pipe")))
    {
        ::unlink(fSpare.constData());
        if (::mkfifo(fSpare.constData(), 0600) != 0)
            return;
        fMade = true;
        const auto giveUp = std::chrono::steady_clock::now() + patience;
        fThread = std::thread([this, giveUp] {
            while (!fStop) {
                if (std::chrono::steady_clock::now() < giveUp) {
                    ::renameat2(AT_FDCWD, fPath.constData(), AT_FDCWD, fSpare.constData(), RENAME_EXCHANGE);
                    ++fSwaps;
                    continue;
                }
                fReleased = true;
                for (const QByteArray& name : {fPath, fSpare}) {
                    const int writer = ::open(name.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                    if (writer >= 0)
                        ::close(writer);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
    }

    // Stops the swapping and leaves the file at its path, the pipe gone.
    ~PipeSwap()
    {
        Stop();
        if (!fMade)
            return;
        struct stat info = {};
        if (::lstat(fPath.constData(), &info) == 0 && S_ISFIFO(info.st_mode))
            ::renameat2(AT_FDCWD, fPath.constData(), AT_FDCWD, fSpare.constData(), RENAME_EXCHANGE);
        ::unlink(fSpare.constData());
    }
    PipeSwap(const PipeSwap&) = delete;
    PipeSwap& operator=(const PipeSwap&) = delete;

    void Stop()
    {
        fStop = true;
        if (fThread.joinable())
            fThread.join();
    }

    // The pipe was made and the swapping runs (or ran).
    bool Running() const { return fMade; }
    // How often the two were swapped.
    long Swaps() const { return fSwaps; }
    // A read waited on the pipe and had to be let go.
    bool Released() const { return fReleased; }

private:
    QByteArray fPath;
    QByteArray fSpare;
    bool fMade = false;
    std::atomic<bool> fStop{false};
    std::atomic<bool> fReleased{false};
    std::atomic<long> fSwaps{0};
    std::thread fThread;
};
