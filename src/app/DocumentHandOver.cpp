#include "app/DocumentHandOver.h"

#include "platform/Logging.h"
#include "platform/NativeFileNames.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

namespace {

constexpr char kEndOfPath = '\0';
constexpr char kReceived = 'K';
const char* const kBufferProperty = "handOverBuffer";

} // namespace

DocumentHandOver::DocumentHandOver(QObject* parent) : QObject(parent) {}

DocumentHandOver::~DocumentHandOver()
{
    Close();
}

QString DocumentHandOver::RuntimeFilePath(const QString& fileName)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return QDir(folder).filePath(fileName);
}

bool DocumentHandOver::Listen(const QString& serverPath)
{
    Close();
    // Holding the lock means no other copy listens here: whatever is in the
    // way was left by one that ended without closing its socket.
    QLocalServer::removeServer(serverPath);
    fServer = new QLocalServer(this);
    fServer->setSocketOptions(QLocalServer::UserAccessOption);
    if (!fServer->listen(serverPath)) {
        qCWarning(lcLaunch) << "documents from a second copy cannot be taken:" << fServer->errorString();
        delete fServer;
        fServer = nullptr;
        return false;
    }
    connect(fServer, &QLocalServer::newConnection, this, &DocumentHandOver::AcceptConnections);
    qCInfo(lcLaunch) << "taking documents from a second copy at" << serverPath;
    return true;
}

void DocumentHandOver::Close()
{
    if (!fServer)
        return;
    fServer->close();
    delete fServer;
    fServer = nullptr;
}

bool DocumentHandOver::IsListening() const
{
    return fServer && fServer->isListening();
}

void DocumentHandOver::AcceptConnections()
{
    while (fServer && fServer->hasPendingConnections()) {
        QLocalSocket* socket = fServer->nextPendingConnection();
        socket->setParent(this);
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { ReadFrom(socket); });
        // A sender that goes quiet must not hold a connection for good.
        QTimer::singleShot(kTimeoutMs, socket, [socket] {
            qCWarning(lcLaunch) << "a second copy sent no complete message in time";
            socket->abort();
        });
        ReadFrom(socket);
    }
}

void DocumentHandOver::ReadFrom(QLocalSocket* socket)
{
    if (socket->state() != QLocalSocket::ConnectedState)
        return;
    QByteArray buffer = socket->property(kBufferProperty).toByteArray();
    buffer += socket->read(kMaxMessageBytes + 1 - buffer.size());
    if (buffer.size() > kMaxMessageBytes) {
        qCWarning(lcLaunch) << "a second copy sent more than a message may hold; nothing of it is opened";
        socket->abort();
        return;
    }
    bool complete = false;
    const QStringList documents = DocumentsOfMessage(buffer, &complete);
    if (!complete) {
        socket->setProperty(kBufferProperty, buffer);
        return;
    }
    socket->setProperty(kBufferProperty, QVariant());
    socket->write(&kReceived, 1);
    socket->disconnectFromServer();
    // The documents open after this slot has returned: opening one can run a
    // modal message, which must not run inside the socket's own signal.
    QMetaObject::invokeMethod(
        this, [this, documents] { emit DocumentsReceived(documents); }, Qt::QueuedConnection);
}

QStringList DocumentHandOver::DocumentsOfMessage(const QByteArray& message, bool* complete)
{
    if (complete)
        *complete = false;
    QStringList documents;
    qsizetype start = 0;
    int count = 0;
    while (start < message.size()) {
        const qsizetype end = message.indexOf(kEndOfPath, start);
        if (end < 0)
            break; // the rest has not arrived yet
        const QByteArray nativePath = message.mid(start, end - start);
        start = end + 1;
        if (nativePath.isEmpty()) {
            if (complete)
                *complete = true;
            break;
        }
        if (++count > kMaxDocuments) {
            qCWarning(lcLaunch) << "a second copy sent more than" << kMaxDocuments << "documents; the rest are left";
            continue;
        }
        if (nativePath.size() > kMaxPathBytes || !nativePath.startsWith('/')) {
            qCWarning(lcLaunch) << "a second copy sent something that is not an absolute path";
            continue;
        }
        const QString path = NativeFileNames::PathForNativePath(nativePath);
        // Only photos: a folder, a device or a named pipe is nothing to open,
        // and reading a pipe would hold the window up.
        if (path.isEmpty() || !QFileInfo(path).isFile()) {
            qCWarning(lcLaunch) << "a second copy sent a path that is no regular file:" << QFile::decodeName(nativePath);
            continue;
        }
        documents << path;
    }
    return documents;
}

bool DocumentHandOver::Send(const QString& serverPath, const QStringList& paths, int timeoutMs)
{
    QByteArray message;
    for (const QString& path : paths)
        message += NativeFileNames::NativePathFor(path) + kEndOfPath;
    message += kEndOfPath;

    QElapsedTimer clock;
    clock.start();
    const auto remaining = [&] { return int(qMax<qint64>(1, timeoutMs - clock.elapsed())); };
    QLocalSocket socket;
    // The running copy takes the lock a moment before it listens.
    for (;;) {
        socket.connectToServer(serverPath);
        if (socket.waitForConnected(remaining()))
            break;
        if (clock.elapsed() >= timeoutMs) {
            qCWarning(lcLaunch) << "the running copy takes no documents:" << socket.errorString();
            return false;
        }
        QThread::msleep(100);
    }
    socket.write(message);
    while (socket.bytesToWrite() > 0 && clock.elapsed() < timeoutMs)
        socket.waitForBytesWritten(remaining());
    while (socket.bytesAvailable() < 1 && clock.elapsed() < timeoutMs)
        if (!socket.waitForReadyRead(remaining()))
            break;
    const bool received = socket.read(1) == QByteArray(1, kReceived);
    if (!received)
        qCWarning(lcLaunch) << "the running copy did not confirm the documents:" << socket.errorString();
    return received;
}
