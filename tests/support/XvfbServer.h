#pragma once

#include <QByteArray>
#include <QString>
#include <sys/types.h>

// A private X server for the tests that need a real display: Xvfb on a display
// number it chooses itself (-displayfd), so parallel test processes never meet.
// The server ends with the object.
class XvfbServer
{
public:
    XvfbServer();
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // Starts the server; false (with errorString()) when Xvfb is missing or
    // does not come up within a few seconds.
    bool Start(int screens = 1);
    bool IsRunning() const { return mPid > 0; }
    // ":N", to put in DISPLAY.
    QByteArray display() const { return mDisplay; }
    QString ErrorString() const { return mError; }

private:
    void Stop();

    pid_t mPid = -1;
    QByteArray mDisplay;
    QString mError;
};
