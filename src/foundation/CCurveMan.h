#pragma once

#include <QByteArray>
#include <QImage>
#include <QtGlobal>

#include <array>
#include <memory>

class CCurve;
class DPoint;

// A curves data block as a Photoshop curves file lays it out: 16-bit signed
// values (version, number of curves, then per curve its point count and
// output/input level pairs), read in the byte order the block is set to.
struct CurvesBlock
{
    QByteArray bytes;
    bool bigEndian = true;
};

// Owns the tone curves and their 256-entry tables, builds curves from points
// and maps pictures and three-plane video tables through them.
//
// Tables hold, at offset i, the output level for the input level i. A video
// table is three such planes of 256 bytes: red, green, blue.
class CCurveMan
{
public:
    static constexpr qsizetype kVideoLutSize = 768;

    CCurveMan();
    ~CCurveMan();
    CCurveMan(const CCurveMan&) = delete;
    CCurveMan& operator=(const CCurveMan&) = delete;

    void SetupCurves();
    void FreeCurves();

    // Adds one curve's points from the block at `position` to `curve` and
    // moves `position` past what it read. False when the block is missing, the
    // point count is not 1..16, or the block ends before the points do.
    bool BuildCurve(const CurvesBlock* block, qint64& position, CCurve* curve, bool invert);
    // Clears the four curves, reads the master curve (and with more than one
    // curve in the block, red, green and blue) and rebuilds their tables.
    bool BuildCurvesFrom(const CurvesBlock* block, bool invert);

    // Map byte i (0..255) of each plane of a 768-byte video table. A missing
    // table throws NilObjectException; a shorter table or another index is
    // left alone.
    void DoCurvesPlanarLookupOn(QByteArray* videoLut, qint64 i);
    void DoMasterPlanarLookupOn(QByteArray* videoLut, qint64 i);

    bool BuildGammaCurveFrom(double g);
    bool BuildContrastCurveFrom(qint64 k);
    // Reads the block as big-endian; a version other than 4 is announced.
    bool ApplyPSCurvesToVideoLut(CurvesBlock* block, QByteArray* videoLut);
    bool ApplyGammaCurveToVideoLut(double g, QByteArray* videoLut);
    bool ApplyContrastCurveToVideoLut(double k, QByteArray* videoLut);
    void mApplyMasterCurveToVideoLut(QByteArray* videoLut);
    // Black level s in -20..20 (not 0): below 0 lifts black to level -s,
    // above 0 crushes every level up to s to black.
    bool BuildSatCurveFrom(double s);
    bool ApplySatAdjustToVideoLut(double s, QByteArray* videoLut);

    bool BuildCheckerCurveFrom(const std::array<double, 6>& outputs);
    bool ApplyCheckerCurvePictures(const std::array<double, 6>& outputs, const QImage& source,
                                   QImage& destination);

    // Writes every source pixel, mapped through the master table and opaque,
    // to the same place in the destination. A null picture throws
    // NilObjectException before anything is written; a destination smaller
    // than the source, or one with a colour table, is left untouched.
    void mApplyCheckerCurve(const QImage& source, QImage& destination);

    bool ApplyCheckerCurvePictures1(const std::array<std::shared_ptr<DPoint>, 6>& points, bool addEnds,
                                    const QImage& source, QImage& destination);
    bool BuildCheckerCurve1From(const std::array<std::shared_ptr<DPoint>, 6>& points, bool addEnds);
    // Index 0 starts a new master curve; the table follows from index 1 on.
    bool BuildAddToCheckerCurveFrom(qint64 index, std::shared_ptr<DPoint> point);
    // The master curve becomes the identity (0, 0), (1, 1).
    bool ClearCheckerCurve();
    // Maps through the master table as it stands; false only when refused.
    bool ApplyCheckerCurvePictures(const QImage& source, QImage& destination);
    bool ApplyCheckerCurvePictures2(const std::array<std::shared_ptr<DPoint>, 8>& points,
                                    const QImage& source, QImage& destination);
    // The points become the master curve's own: the caller must not change
    // them afterwards.
    bool BuildCheckerCurve2From(const std::array<std::shared_ptr<DPoint>, 8>& points);

    // Read directly by the preset writer (the master curve's control points).
    std::shared_ptr<CCurve> fRedCurve;
    std::shared_ptr<CCurve> fGrnCurve;
    std::shared_ptr<CCurve> fBluCurve;
    std::shared_ptr<CCurve> fMasterCurve;
    QByteArray fRedLut;
    QByteArray fGrnLut;
    QByteArray fBluLut;
    QByteArray fMasterLut;
    // Never made; kept empty.
    std::shared_ptr<CCurve> fSatCurve;
    QByteArray fSatLut;

private:
    bool MapVideoThroughMaster(QByteArray* videoLut);
    bool MapPicture(const QImage& source, QImage& destination);
};
