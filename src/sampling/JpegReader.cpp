#include "sampling/ImageLoader.h"
#include "sampling/PictureBuilder.h"

#include <QFile>
#include <QSysInfo>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>

namespace {

// libjpeg's own error manager calls exit(); ours jumps back to the one guard
// below, which turns any library error into a failed step.
struct JpegErrorManager
{
    jpeg_error_mgr pub; // first, so libjpeg's pointer is ours
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    bool sawEndOfData;
};

// Everything the steps touch; plain data only, so that a jump out of a step
// skips no destructor.
struct JpegSession
{
    jpeg_decompress_struct cinfo;
    JpegErrorManager err;
    const unsigned char* data;
    unsigned long size;
    JSAMPROW rows[16];
    JDIMENSION rowsWanted;
    JDIMENSION rowsRead;
    JOCTET* icc;
    unsigned int iccLength;
};

using JpegStep = void (*)(JpegSession&);

void OnJpegError(j_common_ptr cinfo)
{
    auto* err = reinterpret_cast<JpegErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

void OnJpegMessage(j_common_ptr cinfo, int level)
{
    // Nothing is printed. A photo that ends early is counted as damaged;
    // other warnings (stray bytes between markers and the like) are common in
    // camera files that decode perfectly well.
    if (level < 0) {
        auto* err = reinterpret_cast<JpegErrorManager*>(cinfo->err);
        if (cinfo->err->msg_code == JWRN_JPEG_EOF)
            err->sawEndOfData = true;
        ++cinfo->err->num_warnings;
    }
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
}

void StepReadHeader(JpegSession& s)
{
    jpeg_mem_src(&s.cinfo, s.data, s.size);
    jpeg_save_markers(&s.cinfo, JPEG_APP0 + 2, 0xFFFF);
    jpeg_read_header(&s.cinfo, TRUE);
}

void StepReadProfile(JpegSession& s)
{
    if (!jpeg_read_icc_profile(&s.cinfo, &s.icc, &s.iccLength)) {
        s.icc = nullptr;
        s.iccLength = 0;
    }
}

void StepStart(JpegSession& s)
{
    jpeg_start_decompress(&s.cinfo);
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

LoadedImage Failure(const QString& why)
{
    LoadedImage result;
    result.error = why;
    return result;
}

} // namespace

LoadedImage ReadJpegFile(const QString& path, const TargetSizeFor& targetSize)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Failure(QStringLiteral("cannot open the file"));
    const QByteArray bytes = file.readAll();
    file.close();
    if (bytes.isEmpty())
        return Failure(QStringLiteral("empty file"));

    JpegSession s;
    std::memset(&s, 0, sizeof s);
    s.cinfo.err = jpeg_std_error(&s.err.pub);
    s.err.pub.error_exit = OnJpegError;
    s.err.pub.emit_message = OnJpegMessage;
    s.data = reinterpret_cast<const unsigned char*>(bytes.constData());
    s.size = static_cast<unsigned long>(bytes.size());

    if (!RunJpegStep(s, StepCreate))
        return Failure(QString::fromLatin1(s.err.message));

    LoadedImage result;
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
        if (RunJpegStep(s, StepReadProfile) && s.icc && s.iccLength > 0)
            result.iccProfile = QByteArray(reinterpret_cast<const char*>(s.icc), static_cast<qsizetype>(s.iccLength));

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

        const QSize photo(static_cast<int>(width), static_cast<int>(height));
        const QSize target = targetSize ? targetSize(photo) : QSize();
        s.cinfo.out_color_space = cmyk ? JCS_CMYK
                                       : (QSysInfo::ByteOrder == QSysInfo::LittleEndian ? JCS_EXT_BGRX : JCS_EXT_XRGB);
        s.cinfo.scale_num = static_cast<unsigned int>(ScaleNumerator(photo, target));
        s.cinfo.scale_denom = 8;
        if (!RunJpegStep(s, StepStart)) {
            fail({});
            break;
        }

        const QSize decoded(static_cast<int>(s.cinfo.output_width), static_cast<int>(s.cinfo.output_height));
        PictureBuilder builder(decoded, PictureBuilder::kTopLeft, target);
        if (!builder.IsValid()) {
            fail(QStringLiteral("not enough memory"));
            break;
        }
        const JDIMENSION batch = 16;
        std::vector<QRgb> scratch;
        try {
            scratch.resize(static_cast<size_t>(decoded.width()) * batch);
        } catch (const std::exception&) {
            fail(QStringLiteral("not enough memory"));
            break;
        }

        bool readFailed = false;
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
            if (!RunJpegStep(s, StepReadRows)) {
                readFailed = true;
                break;
            }
            if (s.rowsRead == 0) {
                readFailed = true;
                break;
            }
            for (JDIMENSION i = 0; i < s.rowsRead; ++i) {
                QRgb* row = reinterpret_cast<QRgb*>(s.rows[i]);
                if (cmyk) {
                    // Four ink samples a pixel, turned into the pixel in place.
                    const bool inverted = s.cinfo.saw_Adobe_marker;
                    const JSAMPLE* ink = reinterpret_cast<const JSAMPLE*>(row);
                    for (int x = 0; x < decoded.width(); ++x)
                        row[x] = FromCmyk(ink + 4 * x, inverted);
                } else {
                    // The fourth byte is unspecified padding.
                    for (int x = 0; x < decoded.width(); ++x)
                        row[x] |= 0xFF000000u;
                }
                if (!direct)
                    builder.AddRow(first + i, row);
            }
            if (s.err.sawEndOfData)
                break;
        }
        if (readFailed) {
            fail({});
            break;
        }
        if (s.err.sawEndOfData) {
            fail(QStringLiteral("the file ends early"));
            break;
        }
        result.originalSize = photo;
        result.picture = builder.Finish();
        if (result.picture.isNull())
            fail(QStringLiteral("not enough memory"));
    } while (false);

    jpeg_destroy_decompress(&s.cinfo);
    std::free(s.icc);
    return result;
}
