#include "sampling/ExifData.h"
#include "sampling/ImageLoader.h"
#include "sampling/PhotoFile.h"
#include "sampling/PictureBuilder.h"
#include "sampling/ProfileWork.h"
#include "platform/Logging.h"
#include "platform/UsableCpus.h"

#include <QSysInfo>

#include <algorithm>
#include <array>
#include <condition_variable>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include <jpeglib.h>
#include <jerror.h>

namespace {

// A legitimate progressive photo has about ten scans (libjpeg's own
// progression has ten for colour, six for grey; other encoders stay near
// that). Each scan costs up to a pass over the whole picture, and a crafted
// file may declare thousands, which libjpeg-turbo's documentation answers with
// a scan limit enforced from the progress monitor (djpeg -maxscans).
constexpr int kMaxScans = 100;

// The most libjpeg may hold for one photo, unless the photo itself shows it
// needs more (see DecoderBound).
constexpr long kMaxDecoderBytes = 512L * 1024 * 1024;

// The file is read in blocks of this size, never whole.
constexpr size_t kReadBlockBytes = 64 * 1024;
// The scan filter's read-ahead: a block and the longest header it parses.
constexpr size_t kRawBytes = 2 * kReadBlockBytes;

// libjpeg's own error manager calls exit(); ours jumps back to the one guard
// below, which turns any library error into a failed step.
struct JpegErrorManager
{
    jpeg_error_mgr pub; // first, so libjpeg's pointer is ours
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

struct JpegProgress
{
    jpeg_progress_mgr pub; // first, so libjpeg's pointer is ours
    JpegErrorManager* err;
};

// Where the scan filter stands in the stream (see FillFiltered).
enum class FilterState {
    Entropy, // copying a kept scan's coded data, or bytes between markers
    Skip,    // dropping a scan whose coefficients the decode never reads
    Segment, // copying the rest of a marker segment (copyLeft bytes)
    Pass,    // after the end marker: everything as it is
};

// Reads the file through its descriptor, a block at a time; optionally
// passed through the scan filter first.
struct JpegFileSource
{
    jpeg_source_mgr pub; // first, so libjpeg's pointer is ours
    int fd;
    JOCTET* buffer;
    bool startOfFile;

    bool filtering;
    // Component ids whose AC coefficients the scaled decode never reads.
    unsigned char dcOnly[256];
    FilterState state;
    qint64 copyLeft;
    // The unfiltered bytes read ahead: [rawStart, rawEnd) of raw.
    JOCTET* raw;
    size_t rawStart;
    size_t rawEnd;
    bool rawEof;
};

// Everything the steps touch; plain data only, so that a jump out of a step
// skips no destructor.
struct JpegSession
{
    jpeg_decompress_struct cinfo;
    JpegErrorManager err;
    JpegProgress progress;
    int fd;
    JSAMPROW rows[16];
    JDIMENSION rowsWanted;
    JDIMENSION rowsRead;
    JOCTET* icc;
    unsigned int iccLength;
    bool bogusIcc;
};

using JpegStep = void (*)(JpegSession&);

[[noreturn]] void JumpBack(JpegErrorManager* err)
{
    std::longjmp(err->jump, 1);
}

void OnJpegError(j_common_ptr cinfo)
{
    auto* err = reinterpret_cast<JpegErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    JumpBack(err);
}

// Warnings that mean pixels are missing or wrong: libjpeg fills what it
// could not decode with grey and carries on, so a photo cut short (even one
// that still ends with its end marker) or declaring more rows than it holds
// would otherwise be sampled as if it were whole.
bool IsDamage(int code)
{
    switch (code) {
    case JWRN_JPEG_EOF:
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_ARITH_BAD_CODE:
    case JWRN_MUST_RESYNC:
    case JWRN_NOT_SEQUENTIAL:
    case JWRN_BOGUS_PROGRESSION:
    case JWRN_TOO_MUCH_DATA:
        return true;
    default:
        // Stray bytes between markers (JWRN_EXTRANEOUS_DATA) are skipped
        // without losing a pixel and are common in camera files; unknown
        // Adobe or JFIF versions are likewise harmless. ICC markers that do
        // not add up to a profile (JWRN_BOGUS_ICC) leave the pixels whole:
        // the photo opens untagged, as one whose profile does not open.
        return false;
    }
}

void OnJpegMessage(j_common_ptr cinfo, int level)
{
    // Nothing is printed; a damaging warning ends the decode at once.
    if (level >= 0)
        return;
    ++cinfo->err->num_warnings;
    if (IsDamage(cinfo->err->msg_code)) {
        auto* err = reinterpret_cast<JpegErrorManager*>(cinfo->err);
        (*cinfo->err->format_message)(cinfo, err->message);
        JumpBack(err);
    }
}

// Whether a marker may end a scan's coded data: a restart, the end of the
// picture, or one of the segments allowed between scans. libjpeg refuses
// every other marker (a second frame or start of image, an unknown one) once
// it reads it.
bool MayFollowCodedData(int marker)
{
    return (marker >= 0xD0 && marker <= 0xD7) || (marker >= 0xD9 && marker <= 0xDD) || (marker >= 0xE0 && marker <= 0xEF) || marker == 0xC4 ||
           marker == 0xCC || marker == 0xFE || marker == 0x01;
}

void OnJpegProgress(j_common_ptr cinfo)
{
    if (!cinfo->is_decompressor)
        return;
    const auto* dinfo = reinterpret_cast<j_decompress_ptr>(cinfo);
    auto* progress = reinterpret_cast<JpegProgress*>(cinfo->progress);
    if (dinfo->input_scan_number > kMaxScans) {
        std::snprintf(progress->err->message, sizeof progress->err->message,
                      "more than %d scans in a progressive JPEG", kMaxScans);
        JumpBack(progress->err);
    }
    // An arithmetic decoder that meets a marker inside a scan goes on with
    // zeros to the scan's end, without a warning: legal when the marker is
    // the scan's own end (the encoder drops trailing zeros), but a marker
    // that may not follow coded data means the data was cut there and the
    // rest of the picture would be made up, over as many rows as the file
    // declares. Such a file fails when libjpeg reads that marker; here it
    // fails at once. (A Huffman decoder warns at any marker, which counts as
    // damage already.)
    if (dinfo->unread_marker != 0 && !MayFollowCodedData(dinfo->unread_marker)) {
        std::snprintf(progress->err->message, sizeof progress->err->message,
                      "marker 0x%02x inside a scan's coded data", dinfo->unread_marker);
        JumpBack(progress->err);
    }
}

void InitSource(j_decompress_ptr cinfo)
{
    reinterpret_cast<JpegFileSource*>(cinfo->src)->startOfFile = true;
}

// Reads the next block of the file into `into`; 0 at its end.
size_t ReadBlock(j_decompress_ptr cinfo, int fd, JOCTET* into, size_t size)
{
    ssize_t got = 0;
    do {
        got = ::read(fd, into, size);
    } while (got < 0 && errno == EINTR);
    if (got < 0)
        ERREXIT(cinfo, JERR_FILE_READ);
    return static_cast<size_t>(got);
}

// The raw read-ahead holds at least `count` bytes, unless the file ends
// first; false then.
bool HaveRaw(j_decompress_ptr cinfo, JpegFileSource* src, size_t count)
{
    while (src->rawEnd - src->rawStart < count) {
        if (src->rawEof)
            return false;
        if (src->rawStart > 0) {
            std::memmove(src->raw, src->raw + src->rawStart, src->rawEnd - src->rawStart);
            src->rawEnd -= src->rawStart;
            src->rawStart = 0;
        }
        const size_t got = ReadBlock(cinfo, src->fd, src->raw + src->rawEnd, kRawBytes - src->rawEnd);
        if (got == 0)
            src->rawEof = true;
        src->rawEnd += got;
    }
    return true;
}

// Whether the scan whose SOS segment starts at `sos` (the marker's two bytes,
// its length, then the scan header) is one the decode can do without: an AC
// scan of components whose AC coefficients it never reads.
bool SkippableScan(const JpegFileSource* src, const JOCTET* sos, size_t length)
{
    if (length < 6)
        return false;
    const int count = sos[4];
    if (count < 1 || length < static_cast<size_t>(6 + 2 * count))
        return false;
    const int spectralStart = sos[5 + 2 * count];
    if (spectralStart == 0)
        return false;
    for (int i = 0; i < count; ++i)
        if (!src->dcOnly[sos[5 + 2 * i]])
            return false;
    return true;
}

// Fills libjpeg's buffer from the file with the scans a reduced decode does
// not read taken out. A scan's coded data ends at the first marker that is
// not a restart marker (0xFF followed by 0x00 is a coded 0xFF, and 0xFF may
// pad before a marker), so a scan is dropped whole without decoding it;
// every other byte, the end marker included, passes unchanged.
boolean FillFiltered(j_decompress_ptr cinfo)
{
    auto* src = reinterpret_cast<JpegFileSource*>(cinfo->src);
    JOCTET* out = src->buffer;
    size_t produced = 0;
    auto putOut = [&](const JOCTET* from, size_t count) {
        std::memcpy(out + produced, from, count);
        produced += count;
    };
    bool full = false;
    while (produced < kReadBlockBytes && !full) {
        if (!HaveRaw(cinfo, src, 1))
            break;
        const JOCTET* at = src->raw + src->rawStart;
        const size_t available = src->rawEnd - src->rawStart;
        const size_t room = kReadBlockBytes - produced;
        switch (src->state) {
        case FilterState::Pass: {
            const size_t n = std::min(available, room);
            putOut(at, n);
            src->rawStart += n;
            break;
        }
        case FilterState::Segment: {
            const size_t n = static_cast<size_t>(std::min<qint64>(src->copyLeft, static_cast<qint64>(std::min(available, room))));
            putOut(at, n);
            src->rawStart += n;
            src->copyLeft -= static_cast<qint64>(n);
            if (src->copyLeft == 0)
                src->state = FilterState::Entropy;
            break;
        }
        case FilterState::Entropy:
        case FilterState::Skip: {
            const bool keep = src->state == FilterState::Entropy;
            // Coded bytes up to the next 0xFF go (or are dropped) at once.
            const size_t span = keep ? std::min(available, room) : available;
            const auto* ff = static_cast<const JOCTET*>(std::memchr(at, 0xFF, span));
            const size_t plain = ff ? static_cast<size_t>(ff - at) : span;
            if (plain > 0) {
                if (keep)
                    putOut(at, plain);
                src->rawStart += plain;
                break;
            }
            if (!ff)
                break; // no room left
            if (!HaveRaw(cinfo, src, 2)) {
                // A lone 0xFF at the end of the file: as it is.
                if (keep && room >= 1)
                    putOut(at, 1);
                src->rawStart += 1;
                break;
            }
            at = src->raw + src->rawStart;
            const JOCTET next = at[1];
            if (next == 0x00 || (next >= 0xD0 && next <= 0xD7) || next == 0xFF) {
                // A coded 0xFF or a restart marker stays in the scan; of
                // padding 0xFFs the first goes and the next is looked at.
                const size_t n = next == 0xFF ? 1 : 2;
                if (keep) {
                    full = room < n;
                    if (full)
                        break;
                    putOut(at, n);
                }
                src->rawStart += n;
                break;
            }
            // A marker ends whatever came before it.
            if (next == 0xD8 || next == 0xD9 || next == 0x01) {
                full = room < 2;
                if (full)
                    break;
                putOut(at, 2);
                src->rawStart += 2;
                src->state = next == 0xD9 ? FilterState::Pass : FilterState::Entropy;
                break;
            }
            if (!HaveRaw(cinfo, src, 4)) {
                // Cut inside a marker: what there is goes to libjpeg, which
                // then finds the file's end.
                src->state = FilterState::Pass;
                break;
            }
            at = src->raw + src->rawStart;
            const size_t length = (static_cast<size_t>(at[2]) << 8) | at[3];
            if (next == 0xDA && length <= 64 && HaveRaw(cinfo, src, 2 + length)) {
                at = src->raw + src->rawStart;
                if (SkippableScan(src, at, length)) {
                    src->rawStart += 2 + length;
                    src->state = FilterState::Skip;
                    break;
                }
            }
            src->copyLeft = static_cast<qint64>(2 + length);
            src->state = FilterState::Segment;
            break;
        }
        }
    }
    if (produced == 0) {
        // As libjpeg's own sources do at the file's end: an end marker after
        // the warning, which counts as damage here.
        WARNMS(cinfo, JWRN_JPEG_EOF);
        out[0] = 0xFF;
        out[1] = JPEG_EOI;
        produced = 2;
    }
    src->pub.next_input_byte = out;
    src->pub.bytes_in_buffer = produced;
    return TRUE;
}

boolean FillInputBuffer(j_decompress_ptr cinfo)
{
    auto* src = reinterpret_cast<JpegFileSource*>(cinfo->src);
    if (src->filtering)
        return FillFiltered(cinfo);
    size_t got = ReadBlock(cinfo, src->fd, src->buffer, kReadBlockBytes);
    if (got == 0) {
        if (src->startOfFile)
            ERREXIT(cinfo, JERR_INPUT_EMPTY);
        // As libjpeg's own sources do: an end marker after the warning, which
        // counts as damage here.
        WARNMS(cinfo, JWRN_JPEG_EOF);
        src->buffer[0] = 0xFF;
        src->buffer[1] = JPEG_EOI;
        got = 2;
    }
    src->pub.next_input_byte = src->buffer;
    src->pub.bytes_in_buffer = got;
    src->startOfFile = false;
    return TRUE;
}

void SkipInputData(j_decompress_ptr cinfo, long count)
{
    auto* src = reinterpret_cast<JpegFileSource*>(cinfo->src);
    if (count <= 0)
        return;
    while (count > static_cast<long>(src->pub.bytes_in_buffer)) {
        count -= static_cast<long>(src->pub.bytes_in_buffer);
        FillInputBuffer(cinfo);
    }
    src->pub.next_input_byte += count;
    src->pub.bytes_in_buffer -= static_cast<size_t>(count);
}

void TermSource(j_decompress_ptr)
{
}

void UseFileSource(j_decompress_ptr cinfo, int fd)
{
    auto* src = static_cast<JpegFileSource*>(
        (*cinfo->mem->alloc_small)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, sizeof(JpegFileSource)));
    src->buffer = static_cast<JOCTET*>(
        (*cinfo->mem->alloc_small)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, kReadBlockBytes));
    src->fd = fd;
    src->startOfFile = true;
    src->filtering = false;
    src->raw = nullptr;
    src->pub.init_source = InitSource;
    src->pub.fill_input_buffer = FillInputBuffer;
    src->pub.skip_input_data = SkipInputData;
    src->pub.resync_to_restart = jpeg_resync_to_restart;
    src->pub.term_source = TermSource;
    src->pub.bytes_in_buffer = 0;
    src->pub.next_input_byte = nullptr;
    cinfo->src = &src->pub;
}

// The one place libjpeg may jump back to. Nothing alive in this frame or in
// the steps it runs has a destructor.
bool RunJpegStep(JpegSession& s, JpegStep step)
{
    if (setjmp(s.err.jump) != 0)
        return false;
    step(s);
    return true;
}

void StepCreate(JpegSession& s)
{
    jpeg_create_decompress(&s.cinfo);
    // Beyond the bound libjpeg refuses a photo (it has no backing store to
    // spill to) instead of taking gigabytes.
    s.cinfo.mem->max_memory_to_use = kMaxDecoderBytes;
}

void StepReadHeader(JpegSession& s)
{
    UseFileSource(&s.cinfo, s.fd);
    s.progress.pub.progress_monitor = OnJpegProgress;
    s.progress.err = &s.err;
    s.cinfo.progress = &s.progress.pub;
    jpeg_save_markers(&s.cinfo, JPEG_APP0 + 2, 0xFFFF);
    jpeg_save_markers(&s.cinfo, JPEG_APP0 + 1, 0xFFFF);
    jpeg_read_header(&s.cinfo, TRUE);
}

void StepReadProfile(JpegSession& s)
{
    const long warnings = s.cinfo.err->num_warnings;
    if (!jpeg_read_icc_profile(&s.cinfo, &s.icc, &s.iccLength)) {
        s.icc = nullptr;
        s.iccLength = 0;
        s.bogusIcc = s.cinfo.err->num_warnings > warnings && s.cinfo.err->msg_code == JWRN_BOGUS_ICC;
    }
}

void StepStart(JpegSession& s)
{
    jpeg_start_decompress(&s.cinfo);
}

void StepOutputDimensions(JpegSession& s)
{
    jpeg_calc_output_dimensions(&s.cinfo);
}

// Whether a component is decoded at one pixel a block: its inverse DCT
// then reads the DC coefficient alone (libjpeg's 1 x 1 IDCT).
bool ReadsDcOnly(const jpeg_component_info& component)
{
#if JPEG_LIB_VERSION >= 70
    return component.DCT_h_scaled_size == 1 && component.DCT_v_scaled_size == 1;
#else
    return component.DCT_scaled_size == 1;
#endif
}

// A progressive photo decoded at 1/8 reads no AC coefficient of its
// full-resolution components (the luma of a colour photo), whose AC scans
// are most of the file; those scans are then taken out of the stream before
// libjpeg sees them (FillFiltered). libjpeg decodes the rest to the same
// picture, sample for sample: those coefficients went into nothing it
// outputs. Block smoothing, which would otherwise guess the missing
// coefficients, is turned off: it changes nothing in a whole file, where every
// coefficient is known.
void StepStartScanFilter(JpegSession& s)
{
    j_decompress_ptr cinfo = &s.cinfo;
    auto* src = reinterpret_cast<JpegFileSource*>(cinfo->src);
    if (!cinfo->progressive_mode)
        return;
    std::memset(src->dcOnly, 0, sizeof src->dcOnly);
    bool any = false;
    for (int c = 0; c < cinfo->num_components; ++c) {
        const jpeg_component_info& component = cinfo->comp_info[c];
        if (ReadsDcOnly(component) && component.component_id >= 0 && component.component_id < 256) {
            src->dcOnly[component.component_id] = 1;
            any = true;
        }
    }
    if (!any)
        return;
    cinfo->do_block_smoothing = FALSE;
    // What libjpeg has read ahead but not used yet (the first scan's coded
    // data) is filtered like the rest.
    src->raw = static_cast<JOCTET*>(
        (*cinfo->mem->alloc_large)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, kRawBytes));
    std::memcpy(src->raw, src->pub.next_input_byte, src->pub.bytes_in_buffer);
    src->rawStart = 0;
    src->rawEnd = src->pub.bytes_in_buffer;
    src->rawEof = false;
    src->state = FilterState::Entropy;
    src->copyLeft = 0;
    src->pub.bytes_in_buffer = 0;
    src->filtering = true;
}

void StepReadRows(JpegSession& s)
{
    s.rowsRead = jpeg_read_scanlines(&s.cinfo, s.rows, s.rowsWanted);
}

// The DCT scaling (n / 8) that decodes straight to the least size still at
// least `target`; libjpeg rounds a scaled side up.
int ScaleNumerator(QSize photo, QSize target)
{
    if (!target.isValid() || target.isEmpty())
        return 8;
    for (int n = 1; n < 8; ++n) {
        const qint64 w = (static_cast<qint64>(photo.width()) * n + 7) / 8;
        const qint64 h = (static_cast<qint64>(photo.height()) * n + 7) / 8;
        if (w >= target.width() && h >= target.height())
            return n;
    }
    return 8;
}

QRgb FromCmyk(const JSAMPLE* p, bool inverted)
{
    // Adobe's files store the ink amounts inverted; others as they are.
    const int c = inverted ? p[0] : 255 - p[0];
    const int m = inverted ? p[1] : 255 - p[1];
    const int y = inverted ? p[2] : 255 - p[2];
    const int k = inverted ? p[3] : 255 - p[3];
    return qRgb(c * k / 255, m * k / 255, y * k / 255);
}

// Turns a row as libjpeg wrote it into pixels, in place: four ink samples a
// pixel into RGB, or BGRX / XRGB with its unspecified fourth byte made
// opaque.
void FinishRow(QRgb* row, int width, bool cmyk, bool invertedInks)
{
    if (cmyk) {
        const JSAMPLE* ink = reinterpret_cast<const JSAMPLE*>(row);
        for (int x = 0; x < width; ++x)
            row[x] = FromCmyk(ink + 4 * x, invertedInks);
        return;
    }
    for (int x = 0; x < width; ++x)
        row[x] |= 0xFF000000u;
}

// Rows that are reduced to the preview are added to it on a second thread
// while libjpeg decodes the next ones on this one: at preview size the
// reduction is about a third of the work, which then no longer waits for the
// decoding nor the decoding for it. The rows go over in batches, a few
// buffers taking turns; every row reaches the picture in order, from the one
// thread, so the picture is the same as when this thread adds them itself
// (which it does when no second thread can be had, or is worth having).
class RowHandOff
{
public:
    RowHandOff(PictureBuilder& builder, int width, JDIMENSION batchRows, bool cmyk, bool invertedInks,
               bool threaded)
        : fBuilder(builder)
        , fWidth(width)
        , fCmyk(cmyk)
        , fInvertedInks(invertedInks)
    {
        const size_t batchPixels = static_cast<size_t>(width) * batchRows;
        for (Batch& batch : fBatches)
            batch.rows.resize(batchPixels);
        if (!threaded)
            return;
        try {
            fWorker = std::thread(&RowHandOff::AddHandedRows, this);
        } catch (const std::system_error&) {
            // Without a second thread the rows are added as they are handed.
        }
    }

    RowHandOff(const RowHandOff&) = delete;
    RowHandOff& operator=(const RowHandOff&) = delete;

    // A decode that stopped part way leaves the rows not added yet unadded.
    ~RowHandOff() { Stop(); }

    // Where the next batch of rows is to be decoded, row r at
    // `r * width` pixels from the start; waits for a buffer the other
    // thread has finished with. Nullptr once rows could not be added (no
    // memory for the picture's sums).
    QRgb* NextBatch()
    {
        std::unique_lock lock(fMutex);
        fChanged.wait(lock, [this] { return fFailed || fHanded - fAdded < kBatches; });
        return fFailed ? nullptr : fBatches[fHanded % kBatches].rows.data();
    }

    // The batch NextBatch gave holds `count` decoded rows, from row `first`
    // of the picture on.
    void Hand(JDIMENSION first, JDIMENSION count)
    {
        if (!fWorker.joinable()) {
            fFailed = fFailed || !Add(fBatches[fHanded % kBatches], first, count);
            ++fHanded;
            ++fAdded;
            return;
        }
        {
            std::lock_guard lock(fMutex);
            Batch& batch = fBatches[fHanded % kBatches];
            batch.first = first;
            batch.count = count;
            ++fHanded;
        }
        fChanged.notify_all();
    }

    // Waits until every handed row has been added to the picture; false
    // when rows could not be added.
    bool Finish()
    {
        if (fWorker.joinable()) {
            std::unique_lock lock(fMutex);
            fChanged.wait(lock, [this] { return fFailed || fAdded == fHanded; });
        }
        Stop();
        return !fFailed;
    }

private:
    static constexpr size_t kBatches = 3;

    struct Batch
    {
        std::vector<QRgb> rows;
        JDIMENSION first = 0;
        JDIMENSION count = 0;
    };

    // False when the picture could not take the rows.
    bool Add(Batch& batch, JDIMENSION first, JDIMENSION count)
    {
        try {
            for (JDIMENSION i = 0; i < count; ++i) {
                QRgb* row = batch.rows.data() + static_cast<size_t>(i) * static_cast<size_t>(fWidth);
                FinishRow(row, fWidth, fCmyk, fInvertedInks);
                fBuilder.AddRow(first + i, row);
            }
        } catch (const std::exception&) {
            return false;
        }
        return true;
    }

    void AddHandedRows()
    {
        std::unique_lock lock(fMutex);
        for (;;) {
            fChanged.wait(lock, [this] { return fStopping || fAdded < fHanded; });
            if (fStopping)
                return;
            Batch& batch = fBatches[fAdded % kBatches];
            lock.unlock();
            const bool added = Add(batch, batch.first, batch.count);
            lock.lock();
            ++fAdded;
            fFailed = fFailed || !added;
            fChanged.notify_all();
        }
    }

    void Stop()
    {
        if (!fWorker.joinable())
            return;
        {
            std::lock_guard lock(fMutex);
            fStopping = true;
        }
        fChanged.notify_all();
        fWorker.join();
    }

    PictureBuilder& fBuilder;
    const int fWidth;
    const bool fCmyk;
    const bool fInvertedInks;
    std::array<Batch, kBatches> fBatches;
    std::mutex fMutex;
    std::condition_variable fChanged;
    size_t fHanded = 0; // batches handed over so far
    size_t fAdded = 0;  // of those, the ones added to the picture
    bool fStopping = false;
    bool fFailed = false;
    std::thread fWorker;
};

// The first APP1 segment that holds Exif data (XMP packets share the
// marker), as libjpeg kept it.
QByteArray ExifSegmentOf(const jpeg_decompress_struct& cinfo)
{
    for (jpeg_saved_marker_ptr marker = cinfo.marker_list; marker; marker = marker->next) {
        if (marker->marker == JPEG_APP0 + 1 && marker->data_length > 6 &&
            std::memcmp(marker->data, "Exif\0\0", 6) == 0)
            return QByteArray(reinterpret_cast<const char*>(marker->data), static_cast<qsizetype>(marker->data_length));
    }
    return {};
}

// Whether a Huffman-coded file of several scans is too short for the
// picture it declares. Such a photo (progressive, or sequential with a scan
// per component) is held whole as coefficients (128 bytes a block), laid out
// before its first scan is read. Every block's DC coefficient is coded in a
// scan that holds no end-of-band runs for it, with a Huffman code of at least
// one bit, so a whole file holds at least a bit for every block of every
// component; one holding fewer bits than its picture has blocks is cut short
// or bogus and would fail its decode anyway, after taking up to 1,024 times
// its size in memory. Arithmetic coding has no such floor: a block may cost
// far less than a bit, and by that coding's own convention a scan cut short
// at a marker goes on as zeros, so its files are left to libjpeg's memory
// bound.
bool TooShortForItsBlocks(jpeg_decompress_struct& cinfo, qint64 fileBytes)
{
    if (!jpeg_has_multiple_scans(&cinfo) || cinfo.arith_code)
        return false;
    qint64 blocks = 0;
    for (int c = 0; c < cinfo.num_components; ++c)
        blocks += static_cast<qint64>(cinfo.comp_info[c].width_in_blocks) * cinfo.comp_info[c].height_in_blocks;
    return blocks > fileBytes * 8;
}

// What libjpeg may hold for this photo. A photo of several scans is held whole
// as coefficients, 128 bytes a block of every component: 3 bytes a pixel for
// 4:2:0 colour, 6 for 4:4:4, so 600 MB for a 100-megapixel photo as a
// medium-format camera writes it. A Huffman-coded one has passed
// TooShortForItsBlocks, so its file holds a bit for each of those blocks,
// and it may take what its coefficients need beside libjpeg's working rows.
// An arithmetic-coded file has no such floor (a tiny one may declare the
// largest picture accepted), so it keeps the fixed bound.
long DecoderBound(jpeg_decompress_struct& cinfo)
{
    if (!jpeg_has_multiple_scans(&cinfo) || cinfo.arith_code)
        return kMaxDecoderBytes;
    // libjpeg rounds each component's blocks up to whole MCUs.
    auto roundUp = [](qint64 value, qint64 multiple) { return (value + multiple - 1) / multiple * multiple; };
    qint64 coefficientBytes = 0;
    for (int c = 0; c < cinfo.num_components; ++c) {
        const jpeg_component_info& component = cinfo.comp_info[c];
        coefficientBytes += roundUp(component.width_in_blocks, component.h_samp_factor) *
                            roundUp(component.height_in_blocks, component.v_samp_factor) *
                            static_cast<qint64>(sizeof(JBLOCK));
    }
    // The working rows take a few megabytes even for the widest photo.
    constexpr qint64 kWorkingBytes = 64L * 1024 * 1024;
    return static_cast<long>(std::max<qint64>(kMaxDecoderBytes, coefficientBytes + kWorkingBytes));
}

LoadedImage Failure(const QString& why)
{
    LoadedImage result;
    result.error = why;
    return result;
}

} // namespace

LoadedImage ReadJpegFile(const QString& path, const TargetSizeFor& targetSize, const ProfileSeen& profileSeen)
{
    // Opened here and read a block at a time as libjpeg asks for it: only a
    // regular file, never more than the file holds.
    PhotoFile file(path);
    if (!file.IsOpen())
        return Failure(file.Error());
    if (file.Size() == 0)
        return Failure(QStringLiteral("empty file"));
    ::posix_fadvise(file.Descriptor(), 0, 0, POSIX_FADV_SEQUENTIAL);

    JpegSession s;
    std::memset(&s, 0, sizeof s);
    s.cinfo.err = jpeg_std_error(&s.err.pub);
    s.err.pub.error_exit = OnJpegError;
    s.err.pub.emit_message = OnJpegMessage;
    s.fd = file.Descriptor();

    if (!RunJpegStep(s, StepCreate))
        return Failure(QString::fromLatin1(s.err.message));

    LoadedImage result;
    ProfileWork profileWork;
    // From here on every way out passes the one clean-up below.
    auto fail = [&s, &result](const QString& why) {
        result = LoadedImage();
        result.error = why.isEmpty() ? QString::fromLatin1(s.err.message) : why;
    };

    do {
        if (!RunJpegStep(s, StepReadHeader)) {
            fail({});
            break;
        }
        const qint64 width = s.cinfo.image_width;
        const qint64 height = s.cinfo.image_height;
        if (width < 1 || height < 1 || width * height > kMaxImagePixels) {
            fail(QStringLiteral("unsupported picture size"));
            break;
        }
        if (TooShortForItsBlocks(s.cinfo, file.Size())) {
            fail(QStringLiteral("JPEG too short for the picture it declares"));
            break;
        }
        s.cinfo.mem->max_memory_to_use = DecoderBound(s.cinfo);
        if (RunJpegStep(s, StepReadProfile) && s.icc && s.iccLength > 0)
            result.iccProfile = QByteArray(reinterpret_cast<const char*>(s.icc), static_cast<qsizetype>(s.iccLength));
        if (s.bogusIcc)
            qCWarning(lcImage) << "the photo's ICC markers do not add up to a profile; it opens untagged";

        bool cmyk = false;
        switch (s.cinfo.jpeg_color_space) {
        case JCS_YCbCr:
        case JCS_RGB:
            result.profileDescribesPicture = true;
            break;
        case JCS_GRAYSCALE:
            break;
        case JCS_CMYK:
        case JCS_YCCK:
            cmyk = true;
            break;
        default:
            fail(QStringLiteral("unsupported colour space"));
            break;
        }
        if (!result.error.isEmpty())
            break;
        profileWork.Start(profileSeen, result.iccProfile, result.profileDescribesPicture);

        // The camera's orientation turns the picture as it is built, so the
        // size asked for is that of the photo as it is shown.
        result.exif = ReadExifBlock(ExifSegmentOf(s.cinfo));
        const QSize photo(static_cast<int>(width), static_cast<int>(height));
        const QSize upright = PictureBuilder::UprightSize(photo, result.exif.orientation);
        const QSize target = targetSize ? targetSize(upright) : QSize();
        const QSize storedTarget = upright == photo ? target : target.transposed();
        s.cinfo.out_color_space = cmyk ? JCS_CMYK
                                       : (QSysInfo::ByteOrder == QSysInfo::LittleEndian ? JCS_EXT_BGRX : JCS_EXT_XRGB);
        s.cinfo.scale_num = static_cast<unsigned int>(ScaleNumerator(photo, storedTarget));
        s.cinfo.scale_denom = 8;
        if (!RunJpegStep(s, StepOutputDimensions) || !RunJpegStep(s, StepStartScanFilter) ||
            !RunJpegStep(s, StepStart)) {
            fail({});
            break;
        }

        const QSize decoded(static_cast<int>(s.cinfo.output_width), static_cast<int>(s.cinfo.output_height));
        PictureBuilder builder(decoded, result.exif.orientation, target);
        if (!builder.IsValid()) {
            fail(QStringLiteral("not enough memory"));
            break;
        }
        const JDIMENSION batch = 16;
        const bool inverted = s.cinfo.saw_Adobe_marker;
        bool readFailed = false;
        if (builder.TakesSamples()) {
            // A decode of a few thousand pixels is over before a thread
            // would start.
            constexpr qint64 kPixelsForSecondThread = 64 * 1024;
            const bool threaded = UsableCpus() > 1 &&
                                  static_cast<qint64>(decoded.width()) * decoded.height() >= kPixelsForSecondThread;
            // libjpeg gives a few rows a call (one row of blocks at the
            // scaled size); the rows go over in a handful of large batches,
            // since each hand-over may wake a sleeping CPU, which costs more
            // than reducing a few rows. At most 1 MB a batch.
            constexpr qint64 kBatchesPerPicture = 8;
            constexpr qint64 kMostBatchBytes = 1024 * 1024;
            const auto handOffRows = static_cast<JDIMENSION>(std::clamp<qint64>(
                std::min<qint64>((decoded.height() + kBatchesPerPicture - 1) / kBatchesPerPicture,
                                 kMostBatchBytes / (static_cast<qint64>(decoded.width()) * 4)),
                batch, 1024));
            std::unique_ptr<RowHandOff> handOff;
            try {
                handOff =
                    std::make_unique<RowHandOff>(builder, decoded.width(), handOffRows, cmyk, inverted, threaded);
            } catch (const std::exception&) {
                fail(QStringLiteral("not enough memory"));
                break;
            }
            bool addFailed = false;
            while (!readFailed && s.cinfo.output_scanline < s.cinfo.output_height) {
                const JDIMENSION first = s.cinfo.output_scanline;
                QRgb* rows = handOff->NextBatch();
                if (!rows) {
                    addFailed = true;
                    break;
                }
                JDIMENSION filled = 0;
                while (filled < handOffRows && s.cinfo.output_scanline < s.cinfo.output_height) {
                    s.rowsWanted = std::min<JDIMENSION>(
                        {batch, handOffRows - filled, s.cinfo.output_height - s.cinfo.output_scanline});
                    for (JDIMENSION i = 0; i < s.rowsWanted; ++i)
                        s.rows[i] = reinterpret_cast<JSAMPROW>(rows + static_cast<size_t>(filled + i) * decoded.width());
                    s.rowsRead = 0;
                    if (!RunJpegStep(s, StepReadRows) || s.rowsRead == 0) {
                        readFailed = true;
                        break;
                    }
                    filled += s.rowsRead;
                }
                if (!readFailed)
                    handOff->Hand(first, filled);
            }
            if (!readFailed && (addFailed || !handOff->Finish())) {
                fail(QStringLiteral("not enough memory"));
                break;
            }
        } else {
            std::vector<QRgb> scratch;
            try {
                scratch.resize(static_cast<size_t>(decoded.width()) * batch);
            } catch (const std::exception&) {
                fail(QStringLiteral("not enough memory"));
                break;
            }
            while (s.cinfo.output_scanline < s.cinfo.output_height) {
                const JDIMENSION first = s.cinfo.output_scanline;
                const JDIMENSION wanted = std::min<JDIMENSION>(batch, s.cinfo.output_height - first);
                // Decode straight into the picture when it is kept whole.
                QRgb* direct = cmyk ? nullptr : builder.DirectRow(first);
                for (JDIMENSION i = 0; i < wanted; ++i) {
                    QRgb* dest = direct ? builder.DirectRow(first + i)
                                        : scratch.data() + static_cast<size_t>(i) * static_cast<size_t>(decoded.width());
                    s.rows[i] = reinterpret_cast<JSAMPROW>(dest);
                }
                s.rowsWanted = wanted;
                s.rowsRead = 0;
                if (!RunJpegStep(s, StepReadRows) || s.rowsRead == 0) {
                    readFailed = true;
                    break;
                }
                for (JDIMENSION i = 0; i < s.rowsRead; ++i) {
                    QRgb* row = reinterpret_cast<QRgb*>(s.rows[i]);
                    FinishRow(row, decoded.width(), cmyk, inverted);
                    if (!direct)
                        builder.AddRow(first + i, row);
                }
            }
        }
        if (readFailed) {
            fail({});
            break;
        }
        result.originalSize = upright;
        result.picture = builder.Finish();
        if (result.picture.isNull())
            fail(QStringLiteral("not enough memory"));
    } while (false);

    jpeg_destroy_decompress(&s.cinfo);
    std::free(s.icc);
    return result;
}
