#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

class QLocalServer;
class QLocalSocket;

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

    // A file of that name in the user's runtime folder (which only the user
    // can enter), where the single-instance lock and the socket live.
    static QString RuntimeFilePath(const QString& fileName);

    // Starts listening at `serverPath`. Call it only while holding the
    // single-instance lock: a socket left there by a copy that crashed is
    // removed first. False, with the reason logged, when it cannot listen.
    bool Listen(const QString& serverPath);
    void Close();
    bool IsListening() const;

    // The second copy's side: hands `paths` to the copy listening at
    // `serverPath`; true once that copy confirmed it has them.
    static bool Send(const QString& serverPath, const QStringList& paths, int timeoutMs = kTimeoutMs);

    // The documents of one message that are absolute paths of existing
    // regular files, in the order sent; what is malformed is left out (and
    // logged). `complete` tells whether the message's end was in `message`.
    static QStringList DocumentsOfMessage(const QByteArray& message, bool* complete = nullptr);

signals:
    // Raised once per message, after the sender was answered.
    void DocumentsReceived(const QStringList& paths);

private:
    void AcceptConnections();
    void ReadFrom(QLocalSocket* socket);

    QLocalServer* fServer = nullptr;
};
