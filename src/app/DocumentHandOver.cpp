#include "app/DocumentHandOver.h"

#include "foundation/CheckerStrings.h"
#include "platform/Logging.h"
#include "platform/NativeFileNames.h"
#include "platform/TemporaryFolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>
#include <QSysInfo>
#include <QTimer>

#include <cerrno>
#include <cstring>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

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

namespace {

// A folder of this user's that no one else can enter or change: a real
// folder (not a symbolic link to one), owned by us, with no permission for
// group or others.
bool IsPrivateFolder(const QByteArray& folder, QString* why)
{
    struct stat info {};
    if (::lstat(folder.constData(), &info) != 0) {
        *why = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    if (!S_ISDIR(info.st_mode)) {
        *why = QStringLiteral("not a folder");
        return false;
    }
    if (info.st_uid != ::geteuid()) {
        *why = QStringLiteral("owned by user %1").arg(info.st_uid);
        return false;
    }
    if ((info.st_mode & 07777) != S_IRWXU) {
        *why = QStringLiteral("mode %1, not 700").arg(info.st_mode & 07777, 0, 8);
        return false;
    }
    return true;
}

// `folder` made for us alone, or found so; a folder of ours left with a wider
// mode is narrowed. False, with the reason, when the name is taken by
// something we cannot trust.
bool MakePrivateFolder(const QString& path, QString* why)
{
    const QByteArray folder = QFile::encodeName(path);
    if (::mkdir(folder.constData(), S_IRWXU) != 0 && errno != EEXIST) {
        *why = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    struct stat info {};
    if (::lstat(folder.constData(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid()
        && (info.st_mode & 07777) != S_IRWXU)
        ::chmod(folder.constData(), S_IRWXU);
    // Checked after making it: the name may have been taken before us.
    return IsPrivateFolder(folder, why);
}

} // namespace

QString DocumentHandOver::ServerName()
{
    return CheckerStrings::kAppName() + QStringLiteral(".socket");
}

QString DocumentHandOver::ServerPath(const QString& runtimeFolder)
{
    return RuntimeFilePath(runtimeFolder, ServerName());
}

bool DocumentHandOver::ServerPathFits(const QString& runtimeFolder)
{
    return QFile::encodeName(ServerPath(runtimeFolder)).size() <= kMaxServerPathBytes;
}

namespace {

// A folder whose socket address the system would refuse is no runtime
// folder: the running copy could not listen there, and every second copy
// would wait for it in vain.
bool CanHoldServer(const QString& folder, QString* why)
{
    if (DocumentHandOver::ServerPathFits(folder))
        return true;
    *why = QStringLiteral("a socket there would have a longer path than %1 bytes")
               .arg(DocumentHandOver::kMaxServerPathBytes);
    return false;
}

// `candidate`, a folder of our own, made for us alone and short enough a
// path for the socket; false, with the reason logged, when it cannot be had.
bool TakeOwnFolder(const QString& candidate)
{
    QString why;
    // Checked before anything is made: nothing is left where it cannot serve.
    if (CanHoldServer(candidate, &why)) {
        if (!QDir().mkpath(QFileInfo(candidate).path()))
            why = QStringLiteral("its parent folder cannot be made");
        else if (MakePrivateFolder(candidate, &why))
            return true;
    }
    qCWarning(lcLaunch).noquote() << "cannot use" << candidate << "(" + why + ")";
    return false;
}

} // namespace

QString DocumentHandOver::PrivateRuntimeFolder()
{
    QString why;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty()) {
        const QString folder = QDir::cleanPath(runtime);
        if (!QDir::isAbsolutePath(runtime) || !IsPrivateFolder(QFile::encodeName(folder), &why))
            qCWarning(lcLaunch).noquote() << "the runtime folder" << runtime << "is not private (" + why + ")";
        else if (!CanHoldServer(folder, &why))
            qCWarning(lcLaunch).noquote() << "cannot use the runtime folder" << runtime << "(" + why + ")";
        else
            return folder;
    }
    // Without one (ssh, su, cron, a container) a folder of our own, named so
    // that a second copy finds it too.
    const QString own = QStringLiteral("KorvelTarnix-%1").arg(::geteuid());
    const QString inTemporary = QDir(TemporaryFolder()).filePath(own);
    if (TakeOwnFolder(inTemporary))
        return inTemporary;
    // Someone else took the name: the user's cache folder, which only the
    // user can write to, per machine because a home folder may be shared. A
    // long host name would make the socket's path too long; a short name
    // drawn from it serves as well.
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (!QDir::isAbsolutePath(cache))
        return {};
    const QString host = QSysInfo::machineHostName();
    const QString shortHost =
        QString::fromLatin1(QCryptographicHash::hash(host.toUtf8(), QCryptographicHash::Sha256).toHex().left(8));
    for (const QString& name : {host, shortHost}) {
        const QString inCache = QDir(QDir::cleanPath(cache)).filePath(own + QLatin1Char('-') + name);
        if (TakeOwnFolder(inCache))
            return inCache;
    }
    return {};
}

QString DocumentHandOver::RuntimeFilePath(const QString& runtimeFolder, const QString& fileName)
{
    return runtimeFolder.isEmpty() ? QString() : QDir(runtimeFolder).filePath(fileName);
}

qint64 DocumentHandOver::PeerUserId(qintptr socketDescriptor)
{
    if (socketDescriptor < 0)
        return -1;
    ucred peer {};
    socklen_t length = sizeof peer;
    if (::getsockopt(int(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0 || length != sizeof peer)
        return -1;
    return qint64(peer.uid);
}

bool DocumentHandOver::Listen(const QString& serverPath)
{
    Close();
    if (serverPath.isEmpty()) {
        qCWarning(lcLaunch) << "documents from a second copy cannot be taken: there is no private folder for the socket";
        return false;
    }
    fServerPath = serverPath;
    QString why;
    if (!OpenServer(&why)) {
        qCWarning(lcLaunch) << "documents from a second copy cannot be taken:" << why;
        fServerPath.clear();
        return false;
    }
    fWatch = new QTimer(this);
    connect(fWatch, &QTimer::timeout, this, &DocumentHandOver::KeepListening);
    fWatch->start(kRelistenMs);
    qCInfo(lcLaunch) << "taking documents from a second copy at" << serverPath;
    return true;
}

bool DocumentHandOver::OpenServer(QString* why)
{
    delete fServer;
    fServer = nullptr;
    // Holding the lock means no other copy listens here: whatever is in the
    // way was left by one that ended without closing its socket.
    QLocalServer::removeServer(fServerPath);
    fServer = new QLocalServer(this);
    fServer->setSocketOptions(QLocalServer::UserAccessOption);
    if (!fServer->listen(fServerPath)) {
        *why = fServer->errorString();
        delete fServer;
        fServer = nullptr;
        return false;
    }
    connect(fServer, &QLocalServer::newConnection, this, &DocumentHandOver::AcceptConnections);
    return true;
}

void DocumentHandOver::KeepListening()
{
    // Qt's server closes itself, and removes its socket, when accept() fails
    // (a flood of connections used up the descriptors): photos handed over
    // later would be lost.
    if (fServer && fServer->isListening())
        return;
    QString why;
    if (OpenServer(&why)) {
        qCInfo(lcLaunch) << "taking documents from a second copy again at" << fServerPath;
        fRelistenFailed = false;
    } else if (!fRelistenFailed) {
        // Said once; the next tries are quiet until one succeeds.
        qCWarning(lcLaunch) << "documents from a second copy cannot be taken for now:" << why;
        fRelistenFailed = true;
    }
}

void DocumentHandOver::Close()
{
    delete fWatch;
    fWatch = nullptr;
    fServerPath.clear();
    fRelistenFailed = false;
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
        // The socket's mode keeps other users out; this holds also where it
        // does not (a folder or socket whose mode was changed).
        const qint64 peer = PeerUserId(socket->socketDescriptor());
        if (peer != qint64(::geteuid())) {
            qCWarning(lcLaunch) << "refused documents from a process of user" << peer;
            socket->abort();
            socket->deleteLater();
            continue;
        }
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
    int refused = 0;
    const QStringList documents = DocumentsOfMessage(buffer, &complete, &refused);
    if (!complete) {
        socket->setProperty(kBufferProperty, buffer);
        return;
    }
    socket->setProperty(kBufferProperty, QVariant());
    // Answered before anything opens: decoding large photos takes longer than
    // the second copy waits.
    socket->write(&kReceived, 1);
    socket->flush();
    socket->disconnectFromServer();
    // The documents open after this slot has returned: opening one can run a
    // modal message, which must not run inside the socket's own signal.
    QMetaObject::invokeMethod(
        this, [this, documents, refused] { emit DocumentsReceived(documents, refused); }, Qt::QueuedConnection);
}

QStringList DocumentHandOver::DocumentsOfMessage(const QByteArray& message, bool* complete, int* refused)
{
    if (complete)
        *complete = false;
    int left = 0;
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
            ++left;
            continue;
        }
        if (nativePath.size() > kMaxPathBytes || !nativePath.startsWith('/')) {
            qCWarning(lcLaunch) << "a second copy sent something that is not an absolute path";
            ++left;
            continue;
        }
        // Only photos: a folder, a device or a named pipe is nothing to open,
        // and reading a pipe would hold the window up. Checked before a
        // stand-in is made for a name that is not UTF-8, so that a flood of
        // such names leaves nothing behind.
        struct stat info {};
        if (::stat(nativePath.constData(), &info) != 0 || !S_ISREG(info.st_mode)) {
            qCWarning(lcLaunch) << "a second copy sent a path that is no regular file:" << QFile::decodeName(nativePath);
            ++left;
            continue;
        }
        const QString path = NativeFileNames::PathForNativePath(nativePath);
        if (path.isEmpty()) {
            ++left;
            continue;
        }
        documents << path;
    }
    if (refused)
        *refused = left;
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
        if (socket.waitForConnected(remaining())) {
            const qint64 peer = PeerUserId(socket.socketDescriptor());
            if (peer == qint64(::geteuid()))
                break;
            qCWarning(lcLaunch) << "the socket" << serverPath << "is served by user" << peer << "; nothing is sent";
            socket.abort();
            return false;
        }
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
