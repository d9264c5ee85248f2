#include "update/UpdateRequest.h"

#include "platform/Logging.h"
#include "platform/SpareThreads.h"
#include "update/EnvironmentProxy.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include <utility>

namespace {

QNetworkAccessManager* MakeManager(QObject* parent)
{
    auto* manager = new QNetworkAccessManager(parent);
    // Qt's look-up of the system's proxy starts a thread in libproxy, which
    // crashes the program when the thread is refused.
    manager->setProxyFactory(new EnvironmentProxyFactory);
    return manager;
}

} // namespace

NetworkUpdateRequest::NetworkUpdateRequest(QObject* parent, QNetworkAccessManager* manager)
    : UpdateRequest(parent),
      fManager(manager ? manager : MakeManager(this)),
      fDeadline(new QTimer(this)),
      fRefusal(new QTimer(this))
{
    fRefusal->setSingleShot(true);
    fRefusal->setInterval(0);
    connect(fRefusal, &QTimer::timeout, this, [this] { emit Error(int(QNetworkReply::UnknownNetworkError)); });
    fDeadline->setSingleShot(true);
    fDeadline->setInterval(kDeadline);
    connect(fDeadline, &QTimer::timeout, this, [this] {
        if (!fReply)
            return;
        qCWarning(lcUpdate) << "the update request took longer than" << fDeadline->interval() << "ms:" << fUrl;
        Drop();
        emit Error(int(QNetworkReply::TimeoutError));
    });
}

void NetworkUpdateRequest::SetDeadline(int milliseconds)
{
    fDeadline->setInterval(milliseconds);
}

NetworkUpdateRequest::~NetworkUpdateRequest()
{
    Drop();
}

void NetworkUpdateRequest::Get(const QString& url)
{
    Drop();
    fUrl = url;
    fBody.clear();
    fTooLarge = false;
    if (SpareThreads(kThreadsNeeded) < kThreadsNeeded) {
        qCWarning(lcUpdate).noquote() << "The update request to" << url
                                      << "was not made: the system allows no more threads";
        fRefusal->start();
        return;
    }
    QNetworkRequest request{QUrl(url)};
    // Qt waits without end for a server that accepts the connection and then
    // says nothing; the check window would wait with it, at every launch.
    request.setTransferTimeout(kTransferTimeout);
    fReply = fManager->get(request);
    connect(fReply, &QNetworkReply::readyRead, this, &NetworkUpdateRequest::ReadBody);
    connect(fReply, &QNetworkReply::finished, this, &NetworkUpdateRequest::Finish);
    fDeadline->start();
}

void NetworkUpdateRequest::Abort()
{
    Drop();
}

void NetworkUpdateRequest::Drop()
{
    fRefusal->stop();
    fDeadline->stop();
    if (!fReply)
        return;
    QNetworkReply* reply = fReply;
    fReply = nullptr;
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
}

void NetworkUpdateRequest::ReadBody()
{
    if (!fReply || fTooLarge)
        return;
    const qint64 room = kMaxReplySize - fBody.size();
    if (fReply->bytesAvailable() > room) {
        // Stop reading at once; the error is reported as the reply ends.
        fTooLarge = true;
        fBody.clear();
        fReply->abort();
        // A reply that does not end itself when aborted is ended here.
        if (fReply)
            Finish();
        return;
    }
    fBody += fReply->readAll();
}

void NetworkUpdateRequest::Finish()
{
    if (!fReply)
        return;
    ReadBody();
    // A last chunk over the limit has ended the reply inside ReadBody.
    if (!fReply)
        return;
    fDeadline->stop();
    QNetworkReply* reply = fReply;
    fReply = nullptr;
    reply->disconnect(this);
    reply->deleteLater();

    if (fTooLarge) {
        qCWarning(lcUpdate).noquote() << "The update reply from" << fUrl << "was too large and was dropped";
        emit Error(int(QNetworkReply::UnknownContentError));
        return;
    }
    // The HTTP status is there only when the server answered.
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid()) {
        const QByteArray body = std::exchange(fBody, {});
        emit PageReceived(fUrl, status.toInt(), body);
        return;
    }
    qCWarning(lcUpdate).noquote() << "The update request to" << fUrl << "failed:" << reply->errorString()
                                  << QStringLiteral("(network error %1)").arg(int(reply->error()));
    emit Error(int(reply->error()));
}
