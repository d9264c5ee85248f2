#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

#include <tiffio.h>

class QIODevice;

// One open libtiff handle, closed with the object. Whatever libtiff has to
// say about the file comes here, never to the terminal: the first error is
// kept for the caller to show, warnings are dropped.
class TiffFile
{
public:
    TiffFile();
    ~TiffFile();
    TiffFile(TiffFile&&) noexcept;
    TiffFile& operator=(TiffFile&&) noexcept;

    // Reads the open descriptor `fd`, which the handle closes from then on
    // when it opened (IsOpen()); otherwise it stays the caller's. "m" in the
    // mode keeps the file from being mapped. No single buffer libtiff takes
    // may pass `maxSingleAllocation` bytes.
    static TiffFile FromDescriptor(int fd, const QString& path, const char* mode, qint64 maxSingleAllocation);
    // Reads or writes through `device`, which stays open after the handle is
    // closed, so that the caller can commit or drop what was written.
    static TiffFile OnDevice(QIODevice& device, const char* mode);

    bool IsOpen() const { return fTiff != nullptr; }
    TIFF* get() const { return fTiff.get(); }

    // Closes now; a writer flushes what is left, and any error that brings is
    // kept like the others.
    void Close();

    bool SawError() const { return fMessages && fMessages->sawError; }
    // "module: text" of libtiff's first error, or empty.
    QString FirstError() const { return fMessages ? fMessages->firstError : QString(); }

private:
    struct Messages
    {
        QString firstError;
        bool sawError = false;
    };
    struct Closer
    {
        void operator()(TIFF* tiff) const;
    };

    // A handle made by `open` from options that send libtiff's messages to it.
    template <class Open>
    static TiffFile OpenWith(Open open);

    static int OnError(TIFF*, void* userData, const char* module, const char* format, va_list arguments);
    static int OnWarning(TIFF*, void*, const char*, const char*, va_list);

    // Declared first so that it outlives the handle that reports into it.
    std::unique_ptr<Messages> fMessages;
    std::unique_ptr<TIFF, Closer> fTiff;
};
