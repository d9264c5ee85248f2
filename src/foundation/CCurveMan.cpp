/*
 * Builds tone curves as 256-entry lookup tables and applies them to three-channel video tables or
 * to pictures. The build methods fill the shared master curve and sample it into fMasterLut; the
 * Apply methods then map data through that table. Curves blocks can also fill separate red, green
 * and blue curves. Since the master table is shared, a successful build replaces the last one, and
 * mapping methods without a build step use whatever it holds. Refused input gives false, while
 * missing curves, tables or pictures raise NilObjectException.
 */
#include "foundation/CCurveMan.h"

#include "foundation/CCurve.h"
#include "foundation/DPoint.h"
#include "foundation/Exceptions.h"
#include "platform/PlainMessageBox.h"

#include <QtEndian>

#include <cmath>
#include <cstdint>

namespace {

// Levels in a curves block are 0..255; this is the double nearest to 1/255.
constexpr double kLevelScale = 0.00392156862745098;
constexpr qsizetype kLutSize = CCurve::kLutSize;
constexpr qint16 kCurvesFileVersion = 4;
constexpr qint64 kMaxBlockPoints = 16;

CCurve& Existing(const std::shared_ptr<CCurve>& curve)
{
    if (!curve)
        throw NilObjectException("CCurveMan: curve not made");
    return *curve;
}

// A table freed or never made counts as missing; one too short to look up
// every level is refused the same way rather than read past its end.
const uchar* LutBytes(const QByteArray& lut)
{
    if (lut.size() < kLutSize)
        throw NilObjectException("CCurveMan: lookup table not made");
    return reinterpret_cast<const uchar*>(lut.constData());
}

// False when the block ends before the value does.
bool ReadInt16(const CurvesBlock& block, qint64 offset, qint16& value)
{
    // The size is signed, so an empty block gives a limit of -2 and offset 0 is refused. In a
    // 6-byte block offset 4 is the last accepted; value is left alone on failure.
    if (offset < 0 || offset > block.bytes.size() - 2)
        return false;
    const char* at = block.bytes.constData() + offset;
    value = block.bigEndian ? qFromBigEndian<qint16>(at) : qFromLittleEndian<qint16>(at);
    return true;
}

// The builds test coordinates before clearing the master curve, so a value refused here leaves the
// old curve and table in place.
bool AllFinite(std::initializer_list<double> values)
{
    for (double value : values)
        if (!std::isfinite(value))
            return false;
    return true;
}

// Null points are let through: adding them raises the nil-object error where
// the curve is filled.
template <std::size_t N>
bool PresentPointsFinite(const std::array<std::shared_ptr<DPoint>, N>& points)
{
    for (const auto& point : points)
        if (point && !AllFinite({point->h, point->v}))
            return false;
    return true;
}

void addPoint(CCurve& curve, double h, double v)
{
    curve.AddPoint(std::make_shared<DPoint>(h, v));
}

QByteArray FreshLut()
{
    // All zeros: the table passes the LutBytes check at once but maps every level to 0 until a
    // build succeeds.
    return QByteArray(kLutSize, '\0');
}

bool IsDirect32BitSource(QImage::Format format)
{
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32;
}

// An opaque pixel reads the same whether premultiplied or not.
bool IsDirect32BitDestination(QImage::Format format)
{
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32
           || format == QImage::Format_ARGB32_Premultiplied;
}

} // namespace

CCurveMan::CCurveMan()
{
    FreeCurves();
    SetupCurves();
}

CCurveMan::~CCurveMan()
{
    FreeCurves();
}

void CCurveMan::SetupCurves()
{
    fRedCurve = std::make_shared<CCurve>();
    fGrnCurve = std::make_shared<CCurve>();
    fBluCurve = std::make_shared<CCurve>();
    fMasterCurve = std::make_shared<CCurve>();
    fRedLut = FreshLut();
    fGrnLut = FreshLut();
    fBluLut = FreshLut();
    fMasterLut = FreshLut();
}

// After this, a build that needs a curve or a mapping that needs a table raises NilObjectException
// until SetupCurves runs again.
void CCurveMan::FreeCurves()
{
    fRedCurve.reset();
    fGrnCurve.reset();
    fBluCurve.reset();
    fMasterCurve.reset();
    fRedLut = QByteArray();
    fGrnLut = QByteArray();
    fBluLut = QByteArray();
    fMasterLut = QByteArray();
    fSatCurve.reset();
    fSatLut = QByteArray();
}

// ---- curves blocks and video tables ----------------------------------------

bool CCurveMan::BuildCurve(const CurvesBlock* block, qint64& position, CCurve* curve, bool invert)
{
    // position moves past what is read, so successive calls walk through curves laid end to end. A
    // curve of 3 points takes 2 + 4 * 3 = 14 bytes.
    if (!block)
        return false;
    if (!curve)
        throw NilObjectException("CCurveMan.BuildCurve: no curve");
    qint16 count = 0;
    if (!ReadInt16(*block, position, count))
        return false;
    position += 2;
    // A single point is accepted here, but MakeLut needs two and refuses the curve later.
    if (count < 1 || count > kMaxBlockPoints)
        return false;
    // All points must be there before any is added: a block cut short adds
    // nothing.
    if (position + 4 * qint64(count) > block->bytes.size())
        return false;
    for (qint16 k = 0; k < count; ++k) {
        qint16 output = 0;
        qint16 input = 0;
        ReadInt16(*block, position, output);
        position += 2;
        ReadInt16(*block, position, input);
        position += 2;
        const double h = input * kLevelScale;
        double v = output * kLevelScale;
        // With input 100 and output 120 the inverted output is 2 * 100 - 120 = 80 (over 255), as
        // far below the diagonal as the original was above it.
        if (invert)
            v = 2.0 * h - v; // mirrored across the diagonal
        curve->AddPoint(std::make_shared<DPoint>(h, v));
    }
    return true;
}

// Parses all curves first and samples the tables afterwards, so a block that fails to parse leaves
// the tables as they were, though the curves are already cleared. If MakeLut fails later, the
// tables before it stay updated: green failing leaves new master and red tables beside old green
// and blue ones.
bool CCurveMan::BuildCurvesFrom(const CurvesBlock* block, bool invert)
{
    if (!block)
        return false;
    Existing(fMasterCurve).Clear();
    Existing(fRedCurve).Clear();
    Existing(fGrnCurve).Clear();
    Existing(fBluCurve).Clear();

    qint16 curveCount = 0;
    if (!ReadInt16(*block, 2, curveCount))
        return false;
    qint64 position = 4;
    bool ok = BuildCurve(block, position, fMasterCurve.get(), invert);
    // Any count above 1 means red, green and blue follow the master. With a count of 1 the channel
    // curves stay empty and their tables keep older contents, so the caller must not apply them.
    if (ok && curveCount > 1) {
        ok = BuildCurve(block, position, fRedCurve.get(), invert);
        if (ok)
            ok = BuildCurve(block, position, fGrnCurve.get(), invert);
        if (ok)
            ok = BuildCurve(block, position, fBluCurve.get(), invert);
    }
    if (!ok)
        return false;

    ok = fMasterCurve->MakeLut(&fMasterLut);
    if (ok && curveCount > 1) {
        ok = fRedCurve->MakeLut(&fRedLut);
        if (ok)
            ok = fGrnCurve->MakeLut(&fGrnLut);
        if (ok)
            ok = fBluCurve->MakeLut(&fBluLut);
    }
    return ok;
}

// Handles one entry per channel; the channel tables start at 0, 256 and 512. The lookup works in
// place, so a second call for the same i would apply the curves twice.
void CCurveMan::DoCurvesPlanarLookupOn(QByteArray* videoLut, qint64 i)
{
    if (!videoLut)
        throw NilObjectException("CCurveMan.DoCurvesPlanarLookupOn: no video table");
    if (videoLut->size() < kVideoLutSize || i < 0 || i >= kLutSize)
        return;
    const uchar* red = LutBytes(fRedLut);
    const uchar* grn = LutBytes(fGrnLut);
    const uchar* blu = LutBytes(fBluLut);
    uchar* video = reinterpret_cast<uchar*>(videoLut->data());
    video[i] = red[video[i]];
    video[i + 256] = grn[video[i + 256]];
    video[i + 512] = blu[video[i + 512]];
}

void CCurveMan::DoMasterPlanarLookupOn(QByteArray* videoLut, qint64 i)
{
    if (!videoLut)
        throw NilObjectException("CCurveMan.DoMasterPlanarLookupOn: no video table");
    if (videoLut->size() < kVideoLutSize || i < 0 || i >= kLutSize)
        return;
    const uchar* master = LutBytes(fMasterLut);
    uchar* video = reinterpret_cast<uchar*>(videoLut->data());
    const uchar r = video[i];
    const uchar g = video[i + 256];
    const uchar b = video[i + 512];
    video[i] = master[r];
    video[i + 256] = master[g];
    video[i + 512] = master[b];
}

bool CCurveMan::ApplyPSCurvesToVideoLut(CurvesBlock* block, QByteArray* videoLut)
{
    if (!block)
        throw NilObjectException("CCurveMan.ApplyPSCurvesToVideoLut: no curves block");
    // Must precede the first read: ReadInt16 picks the byte order from this flag. The caller's
    // block keeps the setting.
    block->bigEndian = true;
    qint16 version = 0;
    if (!ReadInt16(*block, 0, version))
        return false;
    if (version != kCurvesFileVersion) {
        ShowPlainMessage(QStringLiteral("Not a legal curves file!"));
        return false;
    }
    qint16 curveCount = 0;
    if (!ReadInt16(*block, 2, curveCount))
        return false;
    if (!BuildCurvesFrom(block, false))
        return false;

    if (!videoLut)
        throw NilObjectException("CCurveMan.ApplyPSCurvesToVideoLut: no video table");
    if (videoLut->size() < kVideoLutSize)
        return false;
    // Each channel passes the master table first, then its own.
    for (qint64 i = 0; i < kLutSize; ++i) {
        // The order matters: a red entry ends as red[master[old]], and looking up the channel
        // table first would generally give another value.
        DoMasterPlanarLookupOn(videoLut, i);
        if (curveCount > 1)
            DoCurvesPlanarLookupOn(videoLut, i);
    }
    return true;
}

void CCurveMan::mApplyMasterCurveToVideoLut(QByteArray* videoLut)
{
    // The result is dropped: a video table that is too short stays unchanged without notice, while
    // a null one still raises the error.
    MapVideoThroughMaster(videoLut);
}

bool CCurveMan::MapVideoThroughMaster(QByteArray* videoLut)
{
    if (!videoLut)
        throw NilObjectException("CCurveMan.mApplyMasterCurveToVideoLut: no video table");
    if (videoLut->size() < kVideoLutSize)
        return false;
    const uchar* master = LutBytes(fMasterLut);
    uchar* video = reinterpret_cast<uchar*>(videoLut->data());
    for (qsizetype j = 0; j < kVideoLutSize; ++j)
        video[j] = master[video[j]];
    return true;
}

// ---- gamma, contrast and black level ----------------------------------------

bool CCurveMan::BuildGammaCurveFrom(double g)
{
    // g is the output at input 0.5, not an exponent: 0.5 gives the straight line and 0.6 lifts the
    // middle by 0.1.
    if (!std::isfinite(g))
        return false;
    CCurve& master = Existing(fMasterCurve);
    master.Clear();
    addPoint(master, 0.0, 0.0);
    addPoint(master, 1.0, 1.0);
    addPoint(master, 0.5, g);
    return master.MakeLut(&fMasterLut);
}

bool CCurveMan::ApplyGammaCurveToVideoLut(double g, QByteArray* videoLut)
{
    if (!BuildGammaCurveFrom(g))
        return false;
    return MapVideoThroughMaster(videoLut);
}

bool CCurveMan::BuildContrastCurveFrom(qint64 k)
{
    // Zero would give the straight line, so nothing is built; false here can simply mean no
    // change, and the video table is left alone.
    if (k == 0)
        return false;
    CCurve& master = Existing(fMasterCurve);
    master.Clear();
    // k is in levels. For k = 51 the shift is 0.2, so input 0.25 gives 0.45 and 0.75 gives 0.55: a
    // positive k flattens the middle tones and a negative one steepens them.
    const double shift = static_cast<double>(k) / 255.0;
    addPoint(master, 0.0, 0.0);
    addPoint(master, 1.0, 1.0);
    addPoint(master, 0.5, 0.5);
    addPoint(master, 0.25, 0.25 + shift);
    addPoint(master, 0.75, 0.75 - shift);
    return master.MakeLut(&fMasterLut);
}

bool CCurveMan::ApplyContrastCurveToVideoLut(double k, QByteArray* videoLut)
{
    // Truncating a value outside the 64-bit range is undefined; no contrast
    // that large means anything.
    if (!std::isfinite(k) || std::fabs(k) >= 9.0e18)
        return false;
    // The fraction is dropped towards zero, so 2.9 acts as 2, while 0.9 becomes 0 and returns
    // false.
    if (!BuildContrastCurveFrom(static_cast<qint64>(k)))
        return false;
    return MapVideoThroughMaster(videoLut);
}

bool CCurveMan::BuildSatCurveFrom(double s)
{
    // Written as a negated range so that a NaN, which fails every such comparison, is refused too.
    if (!(s >= -20.0 && s <= 20.0) || s == 0.0)
        return false;
    CCurve& master = Existing(fMasterCurve);
    master.Clear();
    // Two points give a straight line up to white. s = -10 raises level 0 to 10; s = 10 moves the
    // black point to level 10, and inputs below it extrapolate below zero, which MakeLut clamps to
    // 0.
    if (s < 0.0)
        addPoint(master, 0.0, -s / 255.0);
    else
        addPoint(master, s / 255.0, 0.0);
    addPoint(master, 1.0, 1.0);
    return master.MakeLut(&fMasterLut);
}

bool CCurveMan::ApplySatAdjustToVideoLut(double s, QByteArray* videoLut)
{
    if (!BuildSatCurveFrom(s))
        return false;
    return MapVideoThroughMaster(videoLut);
}

// ---- master curve for pictures ----------------------------------------------

bool CCurveMan::BuildCheckerCurveFrom(const std::array<double, 6>& outputs)
{
    for (double y : outputs)
        if (!std::isfinite(y))
            return false;
    CCurve& master = Existing(fMasterCurve);
    master.Clear();
    // The outputs sit at every fifth of the input range, 51 levels apart: outputs[1] = 0.4 makes
    // level 51 map to 102.
    addPoint(master, 0.0, outputs[0]);
    addPoint(master, 0.2, outputs[1]);
    addPoint(master, 0.4, outputs[2]);
    addPoint(master, 0.6, outputs[3]);
    addPoint(master, 0.8, outputs[4]);
    addPoint(master, 1.0, outputs[5]);
    return master.MakeLut(&fMasterLut);
}

bool CCurveMan::ApplyCheckerCurvePictures(const std::array<double, 6>& outputs, const QImage& source,
                                          QImage& destination)
{
    // A failed build stops here, so the picture is not mapped through a table left by an earlier
    // build.
    if (!BuildCheckerCurveFrom(outputs))
        return false;
    return MapPicture(source, destination);
}

bool CCurveMan::BuildCheckerCurve1From(const std::array<std::shared_ptr<DPoint>, 6>& points,
                                       bool addEnds)
{
    if (!PresentPointsFinite(points))
        return false;
    CCurve& master = Existing(fMasterCurve);
    master.Clear();
    // An added end must not coincide with a given point: a second point at input 0 or 1 breaks the
    // strictly increasing order, and MakeLut returns false.
    if (addEnds)
        addPoint(master, 0.0, 0.0);
    // The master curve shares these points with the caller. Moving one later changes the curve,
    // but fMasterLut keeps the old shape until the next MakeLut.
    for (const auto& point : points)
        master.AddPoint(point);
    if (addEnds)
        addPoint(master, 1.0, 1.0);
    return master.MakeLut(&fMasterLut);
}

bool CCurveMan::ApplyCheckerCurvePictures1(const std::array<std::shared_ptr<DPoint>, 6>& points,
                                           bool addEnds, const QImage& source, QImage& destination)
{
    if (!BuildCheckerCurve1From(points, addEnds))
        return false;
    return MapPicture(source, destination);
}

// Builds the curve one point per call. Index 0 starts over and returns false because one point
// cannot make a table; from index 1 on, each call resamples with the points so far. A series that
// skips index 0 adds its points to the previous curve.
bool CCurveMan::BuildAddToCheckerCurveFrom(qint64 index, std::shared_ptr<DPoint> point)
{
    if (point && !AllFinite({point->h, point->v}))
        return false;
    CCurve& master = Existing(fMasterCurve);
    if (index == 0)
        master.Clear();
    master.AddPoint(std::move(point));
    if (index <= 0)
        return false;
    return master.MakeLut(&fMasterLut);
}

// The straight line from (0, 0) to (1, 1) gives a table that maps each level to itself, so mapped
// colours stay unchanged.
bool CCurveMan::ClearCheckerCurve()
{
    auto black = std::make_shared<DPoint>(0.0, 0.0);
    auto white = std::make_shared<DPoint>(1.0, 1.0);
    CCurve& master = Existing(fMasterCurve);
    master.Clear();
    master.AddPoint(black);
    master.AddPoint(white);
    return master.MakeLut(&fMasterLut);
}

bool CCurveMan::ApplyCheckerCurvePictures(const QImage& source, QImage& destination)
{
    // No build step: the picture gets the table left by the last successful build, such as a
    // series of BuildAddToCheckerCurveFrom calls.
    return MapPicture(source, destination);
}

// Takes the eight points as they are, adding no ends. Inputs outside them follow the cubic of the
// nearest end interval, and MakeLut clamps the result to 0..1.
bool CCurveMan::BuildCheckerCurve2From(const std::array<std::shared_ptr<DPoint>, 8>& points)
{
    if (!PresentPointsFinite(points))
        return false;
    CCurve& master = Existing(fMasterCurve);
    master.Clear();
    for (const auto& point : points)
        master.AddPoint(point);
    return master.MakeLut(&fMasterLut);
}

bool CCurveMan::ApplyCheckerCurvePictures2(const std::array<std::shared_ptr<DPoint>, 8>& points,
                                           const QImage& source, QImage& destination)
{
    if (!BuildCheckerCurve2From(points))
        return false;
    return MapPicture(source, destination);
}

void CCurveMan::mApplyCheckerCurve(const QImage& source, QImage& destination)
{
    MapPicture(source, destination);
}

bool CCurveMan::MapPicture(const QImage& source, QImage& destination)
{
    if (source.isNull() || destination.isNull())
        throw NilObjectException("CCurveMan.mApplyCheckerCurve: no picture");
    const uchar* lut = LutBytes(fMasterLut);
    const int width = source.width();
    const int height = source.height();
    // The two pictures are always the same size; writing only part of a
    // smaller one would leave a picture that is neither old nor new.
    if (destination.width() < width || destination.height() < height)
        return false;
    // A picture with a colour table stores indexes, so the mapped colours could not be written as
    // its pixels.
    if (destination.colorCount() > 0 || destination.format() == QImage::Format_Invalid)
        return false;

    // One table per channel, already shifted into place, so each pixel costs
    // three look-ups and two ORs.
    std::array<quint32, 256> red{}, grn{}, blu{};
    for (int level = 0; level < 256; ++level) {
        // If level 128 maps to 144 (0x90), its entries are 0x900000, 0x9000 and 0x90, and a grey
        // pixel of that level becomes 0xff909090.
        red[level] = quint32(lut[level]) << 16;
        grn[level] = quint32(lut[level]) << 8;
        blu[level] = quint32(lut[level]);
    }

    if (IsDirect32BitSource(source.format()) && IsDirect32BitDestination(destination.format())) {
        // Detach the destination before reading the source, in case both
        // share one pixel buffer.
        uchar* dstBits = destination.bits();
        const qsizetype dstStride = destination.bytesPerLine();
        for (int y = 0; y < height; ++y) {
            const auto* in = reinterpret_cast<const quint32*>(source.constScanLine(y));
            auto* out = reinterpret_cast<quint32*>(dstBits + y * dstStride);
            for (int x = 0; x < width; ++x) {
                const quint32 pixel = in[x];
                // The source alpha is ignored and the written pixel is opaque.
                out[x] = 0xff000000u | red[(pixel >> 16) & 0xff] | grn[(pixel >> 8) & 0xff]
                         | blu[pixel & 0xff];
            }
        }
        return true;
    }

    // Other formats: the same mapping, one converted pixel at a time.
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const QRgb pixel = source.pixel(x, y);
            destination.setPixel(x, y, 0xff000000u | red[qRed(pixel)] | grn[qGreen(pixel)]
                                           | blu[qBlue(pixel)]);
        }
    }
    return true;
}
