#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <limits>
#include <optional>

// A file opened for reading only when it is a regular file, decided on what
// was opened rather than on a look at the name beforehand: whoever can write
// the folder could swap a pipe in between, and opening a pipe for reading
// waits for a writer, which would freeze the window for good. A device such
// as /dev/zero never ends, whatever the file's name says it is. The open
// itself never blocks; the descriptor it gives is an ordinary blocking one.
class RegularFile
{
public:
    enum class Problem {
        None,
        NoName,     // the path is empty
        Missing,    // nothing there, or it could not be opened
        Folder,     // a folder
        NotRegular, // a pipe, socket or device
        TooLarge,   // more than the reader ever reads
        Unreadable, // a read failed
    };

    static constexpr qint64 kNoLimit = std::numeric_limits<qint64>::max();

    // Opens `path` (a POSIX path; links are followed) when it is a regular
    // file of at most `maxBytes` bytes.
    RegularFile(const QString& path, qint64 maxBytes);
    ~RegularFile();
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    bool IsOpen() const { return fFd >= 0; }
    // The open descriptor (blocking, read-only), or -1.
    int Descriptor() const { return fFd; }
    // Hands the descriptor over; the caller closes it.
    int Release();
    // The size found when it was opened (also when that was too large).
    qint64 Size() const { return fSize; }
    Problem GetProblem() const { return fProblem; }
    // Why the file is not open, or why the last read failed.
    const QString& Error() const { return fError; }

    // Reads the whole file from its start; nothing when a read fails or the
    // file has grown past the limit it was opened with.
    std::optional<QByteArray> ReadAll();
    // Reads at most `maxBytes` from the start; nothing when a read fails.
    std::optional<QByteArray> ReadStart(qint64 maxBytes);

    // The whole file at `path` when it is a regular file of at most
    // `maxBytes` bytes; otherwise nothing, with the reason in `error` and
    // `problem` when given.
    static std::optional<QByteArray> Read(const QString& path, qint64 maxBytes, QString* error = nullptr,
                                          Problem* problem = nullptr);

private:
    void Fail(Problem problem, const QString& error);

    int fFd = -1;
    qint64 fSize = 0;
    qint64 fMaxBytes = 0;
    Problem fProblem = Problem::None;
    QString fError;
};
