/*
 * Opens TIFF images through libtiff, on a file descriptor or on a Qt device, and collects what
 * libtiff reports. Both factories pass a lambda to one shared opener, which clears the
 * process-wide handlers, allocates the message store, ties it to the open options and then runs
 * the lambda. The store lives on the heap, so the address libtiff holds does not change when the
 * object is moved. A failed open gives an object without a handle that can still tell the first
 * error.
 */
#include "colour/TiffFile.h"

#include <QFile>
#include <QIODevice>

#include <cstdarg>
#include <cstdio>

namespace {

// Messages raised before a handle has its own handlers (there should be none)
// are dropped as well.
void SilenceLibtiffOnce()
{
    // The initialiser of a static local runs once, even when several threads arrive together, so
    // the global handlers are cleared a single time per process.
    static const bool silenced = [] {
        TIFFSetErrorHandler(nullptr);
        TIFFSetWarningHandler(nullptr);
        return true;
    }();
    (void)silenced;
}

struct OptionsFreer
{
    void operator()(TIFFOpenOptions* options) const { TIFFOpenOptionsFree(options); }
};

// libtiff talks to a device through these.
tmsize_t ReadDevice(thandle_t handle, void* data, tmsize_t size)
{
    auto* device = static_cast<QIODevice*>(handle);
    // A device opened for writing only answers -1, libtiff's failure value, without a read being
    // tried.
    return device->isReadable() ? tmsize_t(device->read(static_cast<char*>(data), qint64(size))) : -1;
}

tmsize_t WriteDevice(thandle_t handle, void* data, tmsize_t size)
{
    return tmsize_t(static_cast<QIODevice*>(handle)->write(static_cast<const char*>(data), qint64(size)));
}

toff_t SeekDevice(thandle_t handle, toff_t offset, int whence)
{
    auto* device = static_cast<QIODevice*>(handle);
    // Offsets arrive unsigned; the signed cast makes backward steps work, so 2^64 - 8 with
    // SEEK_CUR moves 8 bytes back.
    qint64 target = qint64(offset);
    if (whence == SEEK_CUR)
        target += device->pos();
    else if (whence == SEEK_END)
        target += device->size();
    if (target < 0 || !device->seek(target))
        return toff_t(-1);
    return toff_t(target);
}

int LeaveDeviceOpen(thandle_t)
{
    return 0;
}

toff_t DeviceSize(thandle_t handle)
{
    return toff_t(static_cast<QIODevice*>(handle)->size());
}

int MapNothing(thandle_t, void**, toff_t*)
{
    // 0 means no mapping, so libtiff falls back on the read and seek callbacks.
    return 0;
}

void UnmapNothing(thandle_t, void*, toff_t)
{
}

} // namespace

TiffFile::TiffFile() = default;
TiffFile::~TiffFile() = default;
TiffFile::TiffFile(TiffFile&&) noexcept = default;
TiffFile& TiffFile::operator=(TiffFile&&) noexcept = default;

void TiffFile::Closer::operator()(TIFF* tiff) const
{
    if (tiff)
        TIFFClose(tiff);
}

int TiffFile::OnError(TIFF*, void* userData, const char* module, const char* format, va_list arguments)
{
    auto* messages = static_cast<Messages*>(userData);
    if (!messages->sawError) {
        char text[512];
        // Text beyond 511 characters is cut; vsnprintf still terminates it.
        std::vsnprintf(text, sizeof text, format, arguments);
        messages->firstError = QString::fromLocal8Bit(module ? module : "libtiff") + QStringLiteral(": ") +
                               QString::fromLocal8Bit(text);
    }
    messages->sawError = true;
    return 1; // handled: libtiff prints nothing
}

int TiffFile::OnWarning(TIFF*, void*, const char*, const char*, va_list)
{
    return 1;
}

template <class Open>
TiffFile TiffFile::OpenWith(Open open)
{
    SilenceLibtiffOnce();
    TiffFile file;
    file.fMessages = std::make_unique<Messages>();
    std::unique_ptr<TIFFOpenOptions, OptionsFreer> options(TIFFOpenOptionsAlloc());
    if (!options)
        return file;
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), OnError, file.fMessages.get());
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), OnWarning, nullptr);
    // libtiff copies the handlers and limits into the handle, so the options can be freed on
    // return.
    file.fTiff.reset(open(options.get()));
    return file;
}

TiffFile TiffFile::FromDescriptor(int fd, const QString& path, const char* mode, qint64 maxSingleAllocation)
{
    const QByteArray name = QFile::encodeName(path);
    return OpenWith([&](TIFFOpenOptions* options) {
        TIFFOpenOptionsSetMaxSingleMemAlloc(options, static_cast<tmsize_t>(maxSingleAllocation));
        return TIFFFdOpenExt(fd, name.constData(), mode, options);
    });
}

TiffFile TiffFile::OnDevice(QIODevice& device, const char* mode)
{
    return OpenWith([&](TIFFOpenOptions* options) {
        return TIFFClientOpenExt("picture", mode, &device, ReadDevice, WriteDevice, SeekDevice, LeaveDeviceOpen,
                                 DeviceSize, MapNothing, UnmapNothing, options);
    });
}

void TiffFile::Close()
{
    // TIFFClose may still write and report through OnError, so fMessages is kept here and
    // SawError() is worth asking afterwards.
    fTiff.reset();
}
