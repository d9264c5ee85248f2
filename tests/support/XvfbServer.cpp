#include "XvfbServer.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

XvfbServer::XvfbServer() = default;

XvfbServer::~XvfbServer()
{
    Stop();
}

bool XvfbServer::Start(int screens)
{
    Stop();
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
        mError = QStringLiteral("pipe failed");
        return false;
    }
    std::vector<std::string> args{"Xvfb", "-displayfd", std::to_string(pipeFds[1]), "-nolisten", "tcp",
                                  "-noreset"};
    for (int i = 0; i < screens; ++i) {
        args.push_back("-screen");
        args.push_back(std::to_string(i));
        args.push_back("1280x1024x24");
    }
    const pid_t pid = fork();
    if (pid < 0) {
        close(pipeFds[0]);
        close(pipeFds[1]);
        mError = QStringLiteral("fork failed");
        return false;
    }
    if (pid == 0) {
        // The write end must survive exec: Xvfb writes the display number to it.
        fcntl(pipeFds[1], F_SETFD, 0);
        const int devNull = open("/dev/null", O_RDWR);
        if (devNull >= 0) {
            dup2(devNull, STDOUT_FILENO);
            dup2(devNull, STDERR_FILENO);
        }
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        execvp("Xvfb", argv.data());
        _exit(127);
    }
    close(pipeFds[1]);
    mPid = pid;

    std::string number;
    pollfd pfd{pipeFds[0], POLLIN, 0};
    for (int waited = 0; waited < 10000;) {
        const int ready = poll(&pfd, 1, 100);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready == 0) {
            waited += 100;
            int status = 0;
            if (waitpid(mPid, &status, WNOHANG) == mPid) {
                mPid = -1;
                break;
            }
            continue;
        }
        char c;
        const ssize_t n = read(pipeFds[0], &c, 1);
        if (n <= 0 || c == '\n')
            break;
        number.push_back(c);
    }
    close(pipeFds[0]);
    if (mPid <= 0 || number.empty()) {
        mError = mPid <= 0 ? QStringLiteral("Xvfb is not installed or did not start")
                           : QStringLiteral("Xvfb gave no display number");
        Stop();
        return false;
    }
    mDisplay = QByteArray(":") + QByteArray::fromStdString(number);
    return true;
}

void XvfbServer::Stop()
{
    if (mPid <= 0)
        return;
    kill(mPid, SIGTERM);
    int status = 0;
    for (int i = 0; i < 50; ++i) {
        if (waitpid(mPid, &status, WNOHANG) == mPid) {
            mPid = -1;
            return;
        }
        usleep(20000);
    }
    kill(mPid, SIGKILL);
    waitpid(mPid, &status, 0);
    mPid = -1;
}
