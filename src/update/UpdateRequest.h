#pragma once

#include <QByteArray>
#include <QNetworkRequest>
#include <QObject>
#include <QPointer>
#include <QString>

class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

// One GET of the update description. Get returns at once; the answer comes
// later, on the main thread, as exactly one of the two signals, unless Abort
// was called first. Tests put a request of their own in its place, so no
// test ever reaches the network.
class UpdateRequest : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual void Get(const QString& url) = 0;
    // Drops the request: neither signal follows.
    virtual void Abort() = 0;

signals:
    // A reply from the server, whatever its HTTP status.
    void PageReceived(const QString& url, int httpStatus, const QByteArray& content);
    // No reply: the client's error code.
    void Error(int code);
};

// The request through Qt's network access. A reply counts as received as soon
// as the server answered over HTTP, with any status; only a failure to get
// an answer at all is an error. The body is limited to kMaxReplySize bytes:
// the update description is a few hundred bytes, and a larger body is
// dropped as a failed request (QNetworkReply::UnknownContentError).
class NetworkUpdateRequest : public UpdateRequest
{
    Q_OBJECT

public:
    static constexpr qint64 kMaxReplySize = 64 * 1024;
    // Milliseconds without any data after which Qt gives up on the request:
    // an error with Qt's code, or a received page when the server had begun
    // to answer.
    static constexpr int kTransferTimeout = QNetworkRequest::DefaultTransferTimeoutConstant;
    // Milliseconds the whole request may take: a server that keeps sending a
    // byte now and then never lets the transfer time-out run out, and the
    // modal check window waits on it. After that, the request ends with
    // QNetworkReply::TimeoutError.
    static constexpr int kDeadline = 30000;
    // Qt's network access runs each manager's requests on a thread of its own
    // and looks host names up on another. When the system has no room for
    // them, the request fails at once (QNetworkReply::UnknownNetworkError),
    // as it would offline, instead of waiting out the deadline on a thread
    // that never started.
    static constexpr int kThreadsNeeded = 2;

    // With no manager given, the request makes its own, which takes its proxy
    // from the environment (EnvironmentProxy.h).
    explicit NetworkUpdateRequest(QObject* parent = nullptr, QNetworkAccessManager* manager = nullptr);
    ~NetworkUpdateRequest() override;

    void Get(const QString& url) override;
    void Abort() override;
    // Another deadline for the requests that follow, for tests.
    void SetDeadline(int milliseconds);

private:
    void ReadBody();
    void Finish();
    void Drop();

    QNetworkAccessManager* fManager;
    QPointer<QNetworkReply> fReply;
    QString fUrl;
    QByteArray fBody;
    bool fTooLarge = false;
    QTimer* fDeadline;
    // Reports the refusal after Get has returned, as every answer comes.
    QTimer* fRefusal;
};
