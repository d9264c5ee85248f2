#pragma once

#include <QEventLoop>
#include <QObject>
#include <QThread>

// Runs `work` on a thread of its own while this thread's event loop serves
// what it talks to (a local server, a socket); gives what `work` gave.
template <typename Work>
auto RunOnAnotherThread(Work work)
{
    decltype(work()) result{};
    QEventLoop loop;
    QThread* thread = QThread::create([&] { result = work(); });
    QObject::connect(thread, &QThread::finished, &loop, &QEventLoop::quit);
    thread->start();
    loop.exec();
    thread->wait();
    delete thread;
    return result;
}
