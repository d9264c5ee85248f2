#pragma once

#include <functional>

#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

// A process of another user, for the tests of what other local users can do
// to us: a child of the test that drops to "nobody" (uid and gid 65534) and
// runs `work`, which gets a descriptor to say it is ready on and returns the
// child's exit code. The child is a copy of a process with threads, so
// `work` makes plain system calls only (no Qt, no allocation).
//
// Only root may change its uid; CI runs as root. Elsewhere Dropped() is false
// and the test skips.
class OtherUser
{
public:
    static constexpr uid_t kUid = 65534;
    static constexpr gid_t kGid = 65534;

    explicit OtherUser(const std::function<int(int readyFd)>& work)
    {
        int ready[2];
        if (::pipe2(ready, O_CLOEXEC) != 0)
            return;
        fPid = ::fork();
        if (fPid == 0) {
            ::close(ready[0]);
            if (::setgroups(0, nullptr) != 0 || ::setresgid(kGid, kGid, kGid) != 0
                || ::setresuid(kUid, kUid, kUid) != 0)
                ::_exit(kCannotDrop);
            ::_exit(work(ready[1]));
        }
        ::close(ready[1]);
        fReady = ready[0];
        if (fPid < 0)
            return;
        // The child says it is ready, or ends (it could not drop, or failed).
        pollfd wait{fReady, POLLIN, 0};
        char byte = 0;
        fDropped = ::poll(&wait, 1, 10000) == 1 && ::read(fReady, &byte, 1) == 1;
        if (!fDropped)
            Wait(10000);
    }
    ~OtherUser()
    {
        if (fPid > 0 && fStatus < 0) {
            ::kill(fPid, SIGKILL);
            ::waitpid(fPid, nullptr, 0);
        }
        if (fReady >= 0)
            ::close(fReady);
    }
    OtherUser(const OtherUser&) = delete;
    OtherUser& operator=(const OtherUser&) = delete;

    // For the child: tells the test that it is in place.
    static void SayReady(int readyFd) { (void)!::write(readyFd, "r", 1); }

    // The child runs as the other user and said it was ready.
    bool Dropped() const { return fDropped; }

    // Whether the child has ended; `poll` is called between looks (to run an
    // event loop). Its exit code, or -1 when it did not end in time or was
    // killed.
    int Wait(int timeoutMs, const std::function<void()>& poll = {})
    {
        for (int waited = 0; fStatus < 0 && fPid > 0; waited += 10) {
            int status = 0;
            if (::waitpid(fPid, &status, WNOHANG) == fPid) {
                fStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 255;
                break;
            }
            if (waited >= timeoutMs)
                return -1;
            if (poll)
                poll();
            timespec pause{0, 10 * 1000 * 1000};
            ::nanosleep(&pause, nullptr);
        }
        return fStatus == 255 ? -1 : fStatus;
    }

    static constexpr int kCannotDrop = 120;

private:
    pid_t fPid = -1;
    int fReady = -1;
    int fStatus = -1;
    bool fDropped = false;
};
