#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/un.h>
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

// Makes `folder` a folder every user may write in, as /tmp (mode 1777), and
// opens `root`, the folder it is in, for other users to reach it.
inline bool MakeSharedFolder(const std::string& root, const std::string& folder)
{
    return ::chmod(root.c_str(), 0755) == 0 && ::mkdir(folder.c_str(), 0700) == 0
           && ::chmod(folder.c_str(), 01777) == 0;
}

// What the other user's child does, in plain system calls.
namespace OtherUserCalls {

// A new local stream socket, and `path` as its address; -1 when either
// cannot be had.
inline int NewSocket(const std::string& path, sockaddr_un& address)
{
    address = {};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path)
        return -1;
    path.copy(address.sun_path, path.size());
    return ::socket(AF_UNIX, SOCK_STREAM, 0);
}

// A socket listening at `path` that every user may connect to; -1 when it
// cannot be made.
inline int ListenAt(const std::string& path)
{
    sockaddr_un address;
    const int fd = NewSocket(path, address);
    if (fd < 0)
        return -1;
    ::unlink(path.c_str());
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::chmod(path.c_str(), 0777) != 0
        || ::listen(fd, 16) != 0)
        return -1;
    return fd;
}

// A connection to the socket at `path`; -1 when none is made.
inline int ConnectTo(const std::string& path)
{
    sockaddr_un address;
    const int fd = NewSocket(path, address);
    if (fd < 0)
        return -1;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        return -1;
    return fd;
}

// A lock file as a copy of the program on another host would leave it,
// writable by everyone.
inline bool MakeLock(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (fd < 0)
        return false;
    const char lock[] = "1\nKorvelTarnix\nelsewhere\n";
    const bool written = ::write(fd, lock, sizeof lock - 1) == ssize_t(sizeof lock - 1);
    ::fchmod(fd, 0666);
    ::close(fd);
    return written;
}

// Bytes readable on `fd` within `timeoutMs`: -1 for none by then, 0 for the
// end of the connection.
inline ssize_t ReadWithin(int fd, char* buffer, size_t size, int timeoutMs)
{
    pollfd wait{fd, POLLIN, 0};
    if (::poll(&wait, 1, timeoutMs) != 1)
        return -1;
    const ssize_t got = ::read(fd, buffer, size);
    return got < 0 ? 0 : got;
}

// Takes every name a copy of the program might use in a shared folder:
// makes `folder` open to everyone, lays a lock at each of `locks` and listens
// at each of `sockets`. Once in place it says so on `readyFd`, then accepts
// and confirms (as if it had taken the photos) every connection until
// `stopFd` is readable or closed. Gives the number of connections, or 10, 11
// or 12 when the folder, a lock or a socket could not be made.
inline int HoldNames(const std::string& folder, const std::array<std::string, 2>& locks,
                     const std::array<std::string, 2>& sockets, int stopFd, int readyFd)
{
    if (::mkdir(folder.c_str(), 0777) != 0 || ::chmod(folder.c_str(), 0777) != 0)
        return 10;
    for (const std::string& path : locks)
        if (!MakeLock(path))
            return 11;
    pollfd waits[3] = {{stopFd, POLLIN, 0}, {ListenAt(sockets[0]), POLLIN, 0}, {ListenAt(sockets[1]), POLLIN, 0}};
    if (waits[1].fd < 0 || waits[2].fd < 0)
        return 12;
    OtherUser::SayReady(readyFd);
    int connections = 0;
    while (::poll(waits, 3, 60000) > 0 && waits[0].revents == 0) {
        for (int i = 1; i < 3; ++i) {
            if (waits[i].revents & POLLIN) {
                const int peer = ::accept(waits[i].fd, nullptr, nullptr);
                if (peer >= 0) {
                    ++connections;
                    (void)!::send(peer, "K", 1, MSG_NOSIGNAL);
                    ::close(peer);
                }
            }
        }
    }
    return connections;
}

} // namespace OtherUserCalls

// Another user who holds every name in a shared folder (see
// OtherUserCalls::HoldNames) until Release().
class NameHolder
{
public:
    NameHolder(const std::string& folder, const std::array<std::string, 2>& locks,
               const std::array<std::string, 2>& sockets)
    {
        int stop[2];
        if (::pipe2(stop, O_CLOEXEC) != 0)
            return;
        fStop = stop[1];
        fUser = std::make_unique<OtherUser>([&](int ready) {
            ::close(stop[1]);
            return OtherUserCalls::HoldNames(folder, locks, sockets, stop[0], ready);
        });
        ::close(stop[0]);
    }
    ~NameHolder()
    {
        if (fStop >= 0)
            ::close(fStop);
    }
    NameHolder(const NameHolder&) = delete;
    NameHolder& operator=(const NameHolder&) = delete;

    // The pipe that ends the watch was made (the other user was started).
    bool Started() const { return fUser != nullptr; }
    bool Dropped() const { return fUser && fUser->Dropped(); }

    // Ends the other user's watch: the connections it was offered, or -1
    // when it did not end within `timeoutMs`.
    int Release(int timeoutMs = 10000)
    {
        if (fStop >= 0)
            ::close(fStop);
        fStop = -1;
        return fUser ? fUser->Wait(timeoutMs) : -1;
    }

private:
    int fStop = -1;
    std::unique_ptr<OtherUser> fUser;
};
