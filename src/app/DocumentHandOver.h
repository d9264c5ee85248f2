#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <sys/un.h>

class QLocalServer;
class QLocalSocket;
class QTimer;

// Documents handed from a second copy of the program to the copy already
// running. The desktop's "Open with" starts a new process for every photo;
// only one copy may run, so that process passes its photos on and ends.
//
// The running copy listens on a local socket in the user's runtime folder
// that only the user may open. A message is the documents' absolute paths as
// the file system spells them, each ended by a NUL byte, and one more NUL
// byte for the end; the running copy answers one byte once it has them.
class DocumentHandOver : public QObject
{
    Q_OBJECT

public:
    // What one message may hold: more documents than anyone selects at once,
    // each no longer than the system allows a path to be.
    static constexpr int kMaxDocuments = 64;
    static constexpr int kMaxPathBytes = 4096;
    static constexpr qsizetype kMaxMessageBytes = kMaxDocuments * (kMaxPathBytes + 1) + 1;
    // How long either side waits for the other.
    static constexpr int kTimeoutMs = 5000;

    explicit DocumentHandOver(QObject* parent = nullptr);
    ~DocumentHandOver() override;

    // The longest socket path Qt's local sockets take: two bytes short of
    // the 108 that a socket address holds (found by trying; the server then
    // fails with "Name error").
    static constexpr qsizetype kMaxServerPathBytes = sizeof(sockaddr_un{}.sun_path) - 2;

    // A folder that only this user can enter, so that no other user can put
    // a lock or a socket there, and short enough a path for the socket:
    // $XDG_RUNTIME_DIR when it is such a folder (the user's own, mode 0700,
    // no symbolic link), else one of our own, made and checked likewise
    // ("KorvelTarnix-<uid>" in the temporary folder, or, when another user
    // took that name, in the user's cache folder, with the host name or a
    // short name drawn from it). Empty when none can be had; the reason is
    // logged, so a run asks once and keeps the answer.
    static QString PrivateRuntimeFolder();

    // The socket's name, and its path in `runtimeFolder` (empty without one).
    static QString ServerName();
    static QString ServerPath(const QString& runtimeFolder);
    // Whether the socket's path in `runtimeFolder` fits a socket address.
    static bool ServerPathFits(const QString& runtimeFolder);

    // A file of that name in `runtimeFolder` (what PrivateRuntimeFolder
    // gave), where the single-instance lock and the socket live; empty when
    // there is no such folder.
    static QString RuntimeFilePath(const QString& runtimeFolder, const QString& fileName);

    // The user id of the process at the other end of a connected local
    // socket; -1 when it cannot be told.
    static qint64 PeerUserId(qintptr socketDescriptor);

    // Starts listening at `serverPath`. Call it only while holding the
    // single-instance lock: a socket left there by a copy that crashed is
    // removed first. False, with the reason logged, when it cannot listen.
    // Connections of other users are refused. Qt's server closes itself when
    // a connection cannot be taken (no descriptor left); it is then opened
    // again until Close is called.
    bool Listen(const QString& serverPath);
    void Close();
    bool IsListening() const;

    // The second copy's side: hands `paths` to the copy listening at
    // `serverPath`; true once that copy confirmed it has them. Nothing is
    // sent to a server of another user.
    static bool Send(const QString& serverPath, const QStringList& paths, int timeoutMs = kTimeoutMs);

    // The documents of one message that are absolute paths of existing
    // regular files, in the order sent; what is malformed is left out (and
    // logged) and counted in `refused`. `complete` tells whether the
    // message's end was in `message`.
    static QStringList DocumentsOfMessage(const QByteArray& message, bool* complete = nullptr,
                                          int* refused = nullptr);

    // How often a server that closed itself is tried again.
    static constexpr int kRelistenMs = 1000;

signals:
    // Raised once per message, after the sender was answered; `refused`
    // counts the paths that were left out.
    void DocumentsReceived(const QStringList& paths, int refused);

private:
    void AcceptConnections();
    void ReadFrom(QLocalSocket* socket);
    bool OpenServer(QString* why);
    void KeepListening();

    QLocalServer* fServer = nullptr;
    QString fServerPath;
    QTimer* fWatch = nullptr;
    bool fRelistenFailed = false;
};
