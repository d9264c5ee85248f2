// The socket on which the running copy takes the photos of a second copy:
// what one message may hold, and both ends over a real local socket.
#include "app/DocumentHandOver.h"
#include "platform/NativeFileNames.h"
#include "support/OtherThread.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QTimer>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Each test gets its own temporary folder with two files and a socket path, so no running copy is
// disturbed. Record fills `received` and WaitForMessage watches it; a test calls Record after
// Listen and before anything is sent.
class DocumentHandOverTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        photo = root.filePath(QStringLiteral("chart.jpg"));
        // The space in the name shows that paths are not split at blanks.
        other = root.filePath(QStringLiteral("other chart.tif"));
        for (const QString& path : {photo, other}) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("not looked into here");
        }
        serverPath = root.filePath(QStringLiteral("KorvelTarnix.socket"));
    }

    // Builds a message as the receiver expects it: a zero byte after each path and one more to end
    // the message. The paths "a" and "b" give a, 0, b, 0, 0; an empty list gives a single zero
    // byte.
    static QByteArray Message(const QByteArrayList& paths)
    {
        QByteArray message;
        for (const QByteArray& path : paths)
            message += path + '\0';
        return message + '\0';
    }

    // Every message the server raised, kept as it arrives.
    void Record(DocumentHandOver& server)
    {
        // The lambda holds `this`, so the server must be gone before the fixture is. The tests
        // declare it as a local variable, which sees to that.
        QObject::connect(&server, &DocumentHandOver::DocumentsReceived,
                         [this](const QStringList& paths) { received.push_back(paths); });
    }

    // Runs the event loop of this thread, which the server needs to take connections, until
    // something has been recorded or the time is up. It does not empty `received`, so an earlier
    // message makes it return true at the first tick.
    bool WaitForMessage(int timeoutMs)
    {
        QEventLoop loop;
        QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
        QTimer poll;
        // Looks at the list every 10 ms instead of waiting for the signal, because a message
        // recorded before the loop began would otherwise be missed.
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (!received.empty())
                loop.quit();
        });
        poll.start(10);
        loop.exec();
        return !received.empty();
    }

    QTemporaryDir root;
    std::vector<QStringList> received;
    QString photo;
    QString other;
    QString serverPath;
};

TEST_F(DocumentHandOverTest, AMessageYieldsOnlyAbsolutePathsOfRegularFiles)
{
    const QByteArray photoBytes = QFile::encodeName(photo);
    const QByteArray otherBytes = QFile::encodeName(other);
    const QByteArray fifo = QFile::encodeName(root.filePath(QStringLiteral("pipe.jpg")));
    // A pipe exists and has a photo's name, yet opening it for reading would block until someone
    // writes to it.
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
    QByteArrayList tooMany;
    // Counts up to and including the limit, so the list is one too long. Only the surplus entry is
    // the other photo: if it shows up in the result, the limit was not kept or the wrong end was
    // dropped.
    for (int i = 0; i <= DocumentHandOver::kMaxDocuments; ++i)
        tooMany << (i == DocumentHandOver::kMaxDocuments ? otherBytes : photoBytes);

    struct Case
    {
        const char* name;
        QByteArray message;
        QStringList documents;
        // Whether the closing zero byte was found; a message can be complete and still yield no
        // documents.
        bool complete;
    };
    // In the second row only the first path has its zero byte, so the second, which may still be
    // growing, is held back and the message is not complete. The overlong path is a slash and
    // kMaxPathBytes letters, one byte over the limit.
    const Case cases[] = {
        {"two photos", Message({photoBytes, otherBytes}), {photo, other}, true},
        {"the end has not arrived", photoBytes + '\0' + otherBytes, {photo}, false},
        {"nothing at all", QByteArray(), {}, false},
        {"an empty message", Message({}), {}, true},
        {"relative path", Message({"chart.jpg", photoBytes}), {photo}, true},
        {"missing file", Message({QFile::encodeName(root.filePath(QStringLiteral("gone.jpg")))}), {}, true},
        {"folder", Message({QFile::encodeName(root.path())}), {}, true},
        {"named pipe", Message({fifo}), {}, true},
        {"device", Message({"/dev/zero"}), {}, true},
        {"longer than a path can be", Message({"/" + QByteArray(DocumentHandOver::kMaxPathBytes, 'a')}), {}, true},
        {"more documents than a message holds", Message(tooMany),
         QStringList(DocumentHandOver::kMaxDocuments, photo), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts as the opposite of what is expected, so a call that never sets it fails.
        bool complete = !c.complete;
        EXPECT_EQ(DocumentHandOver::DocumentsOfMessage(c.message, &complete), c.documents);
        EXPECT_EQ(complete, c.complete);
    }
}

TEST_F(DocumentHandOverTest, PhotosSentArriveOnceAndTheSenderHearsSo)
{
    // What a copy that crashed left behind is taken over.
    QFile leftOver(serverPath);
    // An ordinary file at the socket's path is enough to stand in the way of a new socket there.
    ASSERT_TRUE(leftOver.open(QIODevice::WriteOnly));
    leftOver.close();

    DocumentHandOver server;
    ASSERT_TRUE(server.Listen(serverPath));
    Record(server);
    // Sent from another thread, because the sender waits for an answer that the server on this
    // thread has to give.
    EXPECT_TRUE(RunOnAnotherThread([&] { return DocumentHandOver::Send(serverPath, {photo, other}); }));
    EXPECT_TRUE(WaitForMessage(5000));
    // Lets a second delivery, if one is queued, arrive before the messages are counted.
    QCoreApplication::processEvents();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received.front(), (QStringList{photo, other}));

    server.Close();
    EXPECT_FALSE(QFile::exists(serverPath)) << "closing removes the socket";
    EXPECT_FALSE(DocumentHandOver::Send(serverPath, {photo}, 300)) << "nobody listens any more";
}

TEST_F(DocumentHandOverTest, AnOversizedMessageIsCutOffUnread)
{
    DocumentHandOver server;
    ASSERT_TRUE(server.Listen(serverPath));
    Record(server);
    // A failed connection returns true, which fails the test; otherwise it would pass for a server
    // that gave no answer.
    const bool answered = RunOnAnotherThread([&] {
        QLocalSocket socket;
        socket.connectToServer(serverPath);
        if (!socket.waitForConnected(5000))
            return true;
        // Paths that never end: the server stops reading at its bound.
        const QByteArray chunk(1 << 16, 'a');
        // Goes past twice the bound, since bytes may be buffered on the way. A failed write ends
        // the loop early, as happens once the server has hung up.
        for (qsizetype sent = 0; sent <= 2 * DocumentHandOver::kMaxMessageBytes; sent += chunk.size()) {
            if (socket.write(chunk) < 0 || !socket.waitForBytesWritten(5000))
                break;
        }
        return socket.waitForReadyRead(1000) && socket.bytesAvailable() > 0;
    });
    EXPECT_FALSE(answered);
    EXPECT_FALSE(WaitForMessage(200));
    EXPECT_TRUE(server.IsListening()) << "the next copy is still heard";
}

// The slot below plays the slow opening of photos by blocking the server's thread. If the answer
// were sent only after the signal, `sent` would stay false for the full three seconds.
TEST_F(DocumentHandOverTest, TheSenderIsAnsweredBeforeAnythingOpens)
{
    DocumentHandOver server;
    ASSERT_TRUE(server.Listen(serverPath));
    Record(server);
    std::atomic<bool> sent{false};
    std::atomic<bool> heard{false};
    bool answeredFirst = false;
    // Opening decodes the photos on this thread: no event runs meanwhile.
    QObject::connect(&server, &DocumentHandOver::DocumentsReceived, [&] {
        QElapsedTimer clock;
        clock.start();
        while (!sent && clock.elapsed() < 3000)
            QThread::msleep(5);
        answeredFirst = sent && heard;
    });
    std::thread sender([&] {
        // `heard` must be stored before `sent`: the slot waits for `sent` and then reads `heard`.
        heard = DocumentHandOver::Send(serverPath, {photo});
        sent = true;
    });
    // A check that goes on after failing, because leaving the test before join() would destroy a
    // running thread and end the whole process.
    EXPECT_TRUE(WaitForMessage(5000));
    sender.join();
    EXPECT_TRUE(heard);
    EXPECT_TRUE(answeredFirst) << "the second copy was kept waiting while the photos opened";
}

TEST_F(DocumentHandOverTest, NoStandInIsMadeForWhatIsNoRegularFile)
{
    // A photo whose name is not UTF-8 (Latin-1 "é") gets a stand-in of its own.
    const QByteArray folder = QFile::encodeName(root.path());
    // The single byte e9 before the dot is not valid UTF-8, so a QString cannot carry the name as
    // it is.
    const QByteArray named = folder + "/caf\xe9.jpg";
    const int fd = ::open(named.constData(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    ::close(fd);
    const auto standIns = [&] {
        const QString link = NativeFileNames::PathForNativePath(named);
        EXPECT_FALSE(link.isEmpty());
        return QFileInfo(QFileInfo(link).absolutePath()).dir().entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
    };
    const qsizetype before = standIns();

    QByteArrayList refused;
    for (int i = 0; i < 50; ++i)
        refused << folder + "/gone \xe9 " + QByteArray::number(i) + ".jpg";
    refused << folder << "/dev/null";
    int refusedCount = 0;
    EXPECT_TRUE(DocumentHandOver::DocumentsOfMessage(Message(refused), nullptr, &refusedCount).isEmpty());
    EXPECT_EQ(refusedCount, refused.size());
    EXPECT_EQ(DocumentHandOver::DocumentsOfMessage(Message({named}), nullptr, &refusedCount).size(), 1);
    // The variable still held 52 from the call before, so each call has to set the count afresh,
    // not add to it.
    EXPECT_EQ(refusedCount, 0);

    // One more for the photo, one for the call below; none for the refused.
    EXPECT_EQ(standIns(), before + 2);
}

TEST_F(DocumentHandOverTest, RunningOutOfDescriptorsDoesNotStopTheHandOver)
{
    DocumentHandOver server;
    ASSERT_TRUE(server.Listen(serverPath));
    Record(server);
    // Connections wait in the socket's queue until the server takes them...
    const QByteArray path = QFile::encodeName(serverPath);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Strictly smaller, to leave room for the zero byte that ends the path; the structure was
    // zeroed above.
    ASSERT_LT(size_t(path.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    std::vector<int> waiting;
    for (int i = 0; i < 3; ++i) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_GE(fd, 0);
        // On a local stream socket connect() succeeds as soon as the connection is queued, without
        // the server having accepted it.
        ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        waiting.push_back(fd);
    }
    // ...which it cannot: no descriptor is left for accept().
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &old), 0);
    // open() returns the lowest free number. If that is 17, then 0 to 16 are all in use, and a
    // limit of 17 allows no new descriptor while the open ones go on working.
    const int lowestFree = ::open("/dev/null", O_RDONLY);
    ASSERT_GE(lowestFree, 0);
    ::close(lowestFree);
    rlimit low = old;
    low.rlim_cur = rlim_t(lowestFree);
    // Only the soft limit is lowered, so it can be raised again without privileges. Until then
    // nothing in this process can open a file or socket.
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
    QElapsedTimer clock;
    clock.start();
    // Long enough for the server to fail and try again several times while descriptors are still
    // short.
    while (clock.elapsed() < 3 * DocumentHandOver::kRelistenMs) {
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &old), 0);
    for (const int fd : waiting)
        ::close(fd);

    // Later photos still arrive.
    EXPECT_TRUE(RunOnAnotherThread([&] { return DocumentHandOver::Send(serverPath, {photo}); }));
    EXPECT_TRUE(WaitForMessage(5000));
    QCoreApplication::processEvents();
    EXPECT_FALSE(received.empty());
    // back() on an empty vector is undefined, and the check above does not end the test.
    if (!received.empty()) {
        EXPECT_EQ(received.back(), QStringList{photo});
    }
    EXPECT_TRUE(server.IsListening());
}

} // namespace
