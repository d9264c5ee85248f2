// The network request against a network access manager of our own whose
// replies the test writes: nothing leaves the process.
#include "update/UpdateRequest.h"

#include "support/LogCapture.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkProxy>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class FakeReply : public QNetworkReply
{
public:
    FakeReply(const QNetworkRequest& request, QObject* parent) : QNetworkReply(parent)
    {
        setRequest(request);
        setUrl(request.url());
        setOperation(QNetworkAccessManager::GetOperation);
        open(QIODevice::ReadOnly);
    }

    // The server's answer, in chunks as the network hands them over.
    void Answer(int status, const QList<QByteArray>& chunks)
    {
        setAttribute(QNetworkRequest::HttpStatusCodeAttribute, status);
        if (status >= 400)
            setError(QNetworkReply::ContentNotFoundError, QStringLiteral("Not Found"));
        for (const QByteArray& chunk : chunks) {
            if (fAborted)
                return;
            fData += chunk;
            emit readyRead();
        }
        End();
    }

    // The whole body arrives with the end of the reply, with no readyRead
    // before it (a reply may hand over its last data only then).
    void AnswerWithTheEnd(int status, const QByteArray& body)
    {
        setAttribute(QNetworkRequest::HttpStatusCodeAttribute, status);
        fData += body;
        End();
    }

    void FailWith(QNetworkReply::NetworkError code)
    {
        setError(code, QStringLiteral("failed"));
        emit errorOccurred(code);
        End();
    }

    void abort() override
    {
        if (fAborted || isFinished())
            return;
        fAborted = true;
        setError(QNetworkReply::OperationCanceledError, QStringLiteral("aborted"));
        End();
    }

    qint64 bytesAvailable() const override { return fData.size() - fRead + QIODevice::bytesAvailable(); }
    bool fAborted = false;

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        const qint64 n = qMin<qint64>(maxSize, fData.size() - fRead);
        memcpy(data, fData.constData() + fRead, size_t(n));
        fRead += n;
        return n;
    }

private:
    void End()
    {
        setFinished(true);
        emit finished();
    }

    QByteArray fData;
    qint64 fRead = 0;
};

class FakeAccessManager : public QNetworkAccessManager
{
public:
    QPointer<FakeReply> last;
    QUrl asked;
    int transferTimeout = -1;

protected:
    QNetworkReply* createRequest(Operation, const QNetworkRequest& request, QIODevice*) override
    {
        asked = request.url();
        transferTimeout = request.transferTimeout();
        last = new FakeReply(request, this);
        return last;
    }
};

class NetworkUpdateRequestTest : public ::testing::Test
{
protected:
    FakeAccessManager manager;
    NetworkUpdateRequest request{nullptr, &manager};
    struct Page
    {
        QString url;
        int status;
        QByteArray content;
    };
    void SetUp() override
    {
        QObject::connect(&request, &UpdateRequest::PageReceived,
                         [this](const QString& u, int status, const QByteArray& content) {
                             pages.push_back({u, status, content});
                         });
        QObject::connect(&request, &UpdateRequest::Error, [this](int code) { errors.push_back(code); });
    }
    QList<Page> pages;
    QList<int> errors;
    const QString url = QStringLiteral("http://updates.example/users/qv_updates/KorvelTarnix.xml");
};

TEST_F(NetworkUpdateRequestTest, AnyHttpAnswerIsAReceivedPage)
{
    for (const int status : {200, 404, 500}) {
        pages.clear();
        request.Get(url);
        EXPECT_EQ(manager.asked, QUrl(url));
        ASSERT_FALSE(manager.last.isNull());
        manager.last->Answer(status, {"<r>", "</r>"});
        ASSERT_EQ(pages.size(), 1) << status;
        EXPECT_EQ(pages.front().url, url);
        EXPECT_EQ(pages.front().status, status);
        EXPECT_EQ(pages.front().content, QByteArray("<r></r>"));
    }
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(NetworkUpdateRequestTest, NoAnswerIsAnErrorWithTheClientsCode)
{
    request.Get(url);
    manager.last->FailWith(QNetworkReply::HostNotFoundError);
    EXPECT_TRUE(pages.isEmpty());
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors.front(), int(QNetworkReply::HostNotFoundError));
}

TEST_F(NetworkUpdateRequestTest, TheReasonOfAFailedRequestIsLogged)
{
    LogCapture log;
    request.Get(url);
    manager.last->FailWith(QNetworkReply::HostNotFoundError);
    const QList<LogCapture::Message> logged = log.In(QStringLiteral("korveltarnix.update"));
    ASSERT_EQ(logged.size(), 1);
    EXPECT_EQ(logged.front().type, QtWarningMsg);
    EXPECT_TRUE(logged.front().text.contains(url)) << logged.front().text.toStdString();
    EXPECT_TRUE(logged.front().text.contains(QStringLiteral("failed"))) << "the reply's own reason";

    // An answer of the server, even a 404, is no network failure.
    request.Get(url);
    manager.last->Answer(404, {"<r/>"});
    EXPECT_EQ(log.In(QStringLiteral("korveltarnix.update")).size(), 1);
}

TEST_F(NetworkUpdateRequestTest, AnOversizedBodyIsDroppedAsAFailedRequest)
{
    request.Get(url);
    const QByteArray chunk(16 * 1024, 'x');
    QPointer<FakeReply> reply = manager.last;
    reply->Answer(200, {chunk, chunk, chunk, chunk, chunk, chunk});
    EXPECT_TRUE(pages.isEmpty());
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors.front(), int(QNetworkReply::UnknownContentError));
    ASSERT_FALSE(reply.isNull());
    EXPECT_TRUE(reply->fAborted) << "reading stops at the limit";
}

TEST_F(NetworkUpdateRequestTest, ABodyThatArrivesWithTheEndIsReadOrDroppedByTheSameLimit)
{
    const struct
    {
        const char* name;
        qint64 size;
        bool received;
    } cases[] = {
        {"small", 7, true},
        {"exactly the limit", NetworkUpdateRequest::kMaxReplySize, true},
        {"over the limit", NetworkUpdateRequest::kMaxReplySize + 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pages.clear();
        errors.clear();
        request.Get(url);
        manager.last->AnswerWithTheEnd(200, QByteArray(c.size, 'x'));
        if (c.received) {
            ASSERT_EQ(pages.size(), 1);
            EXPECT_EQ(pages.front().content.size(), c.size);
            EXPECT_TRUE(errors.isEmpty());
        } else {
            EXPECT_TRUE(pages.isEmpty());
            EXPECT_EQ(errors, QList<int>{int(QNetworkReply::UnknownContentError)}) << "exactly one answer";
        }
    }
}

TEST_F(NetworkUpdateRequestTest, AServerThatNeverAnswersIsGivenUpOn)
{
    request.Get(url);
    EXPECT_GT(manager.transferTimeout, 0) << "without a transfer time-out the check would wait for ever";
}

TEST_F(NetworkUpdateRequestTest, ABodyOfExactlyTheLimitIsRead)
{
    request.Get(url);
    manager.last->Answer(200, {QByteArray(NetworkUpdateRequest::kMaxReplySize, 'x')});
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(pages.front().content.size(), NetworkUpdateRequest::kMaxReplySize);
}

TEST_F(NetworkUpdateRequestTest, AnAbortedRequestSaysNothing)
{
    request.Get(url);
    QPointer<FakeReply> reply = manager.last;
    request.Abort();
    ASSERT_FALSE(reply.isNull());
    EXPECT_TRUE(reply->fAborted);
    EXPECT_TRUE(pages.isEmpty());
    EXPECT_TRUE(errors.isEmpty());
}

// A real server on this machine that answers one byte at a time, slowly
// enough that the no-data time-out never runs out: only the request's own
// deadline ends it.
TEST(NetworkUpdateRequestDeadline, AServerThatTricklesIsGivenUpOnAtTheDeadline)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    const QByteArray answer = "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n" + QByteArray(100000, 'x');
    QList<QTcpSocket*> clients;
    QObject::connect(&server, &QTcpServer::newConnection, [&] { clients << server.nextPendingConnection(); });
    qsizetype sent = 0;
    QTimer trickle;
    QObject::connect(&trickle, &QTimer::timeout, [&] {
        for (QTcpSocket* client : clients)
            client->write(answer.mid(sent, 1));
        ++sent;
    });
    trickle.start(50);

    QNetworkAccessManager manager;
    manager.setProxy(QNetworkProxy::NoProxy); // whatever proxy the environment names
    NetworkUpdateRequest request(nullptr, &manager);
    request.SetDeadline(800);
    QList<int> errors;
    int pages = 0;
    QObject::connect(&request, &UpdateRequest::Error, [&](int code) { errors << code; });
    QObject::connect(&request, &UpdateRequest::PageReceived, [&] { ++pages; });
    QElapsedTimer clock;
    clock.start();
    request.Get(QStringLiteral("http://127.0.0.1:%1/KorvelTarnix.xml").arg(server.serverPort()));
    while (errors.isEmpty() && pages == 0 && clock.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);

    EXPECT_EQ(errors, QList<int>{int(QNetworkReply::TimeoutError)});
    EXPECT_EQ(pages, 0);
    EXPECT_GT(sent, 1) << "the server was still sending";
}

} // namespace
