#pragma once

#include "foundation/LabColor.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QRgb>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <vector>

class CheckerSquare;

// The chart whose reference values are wanted; it decides which block of the
// file is read.
enum class MeasurementChart { Patches24, Patches48, Velvra48 };

// How the file's lightness was mapped onto the photo's: the file's black goes
// to the photo's black and the file's white to the photo's white.
struct MeasurementNormalisation
{
    double photoBlackL = 0.0; // the photo's black lightness
    double upOffset = 0.0;    // the file's black lightness
    double upStretch = 0.0;   // file range / photo range, the inverse of the stretch
};

// What one load did, for the application object to carry out: the alerts to
// show (in this order, each a plain message with OK), the method's result and
// its ok flag, and the properties to set. Flags that come back false leave the
// matching property as it was.
struct MeasurementLoadOutcome
{
    bool result = true;
    bool ok = false;
    QStringList alerts;
    // True once the file passed its text and length checks: from then on the
    // main window counts its chart as 48 patches.
    bool has48Patches = false;
    // True when every reference value was read into the records.
    bool labsLoaded = false;
    std::optional<MeasurementNormalisation> normalisation;
};

// The reference measurement file: text, one patch per line with L, a and b
// separated by commas or by tabs. Lines 1 to 48 hold the 48-patch chart by
// chart index (row x 8 + column of the upright 6 x 8 chart), line 49
// separates, and lines 50 to 97 hold the "Velvra 48" chart. The 24-patch chart
// reads the right half (columns 4 to 7) of the first block.
//
// A file is read whole, once, into memory; a file larger than kMaxBytes, or
// one holding a NUL character (binary data, or UTF-16 without a byte-order
// mark), is not a measurement file. Lines end in LF, CRLF or CR; a final line
// end adds no line; a UTF-8 byte-order mark is skipped, and UTF-16 text with
// its byte-order mark is read too.
class MeasurementFile
{
public:
    enum class Status {
        Read,    // the text is in hand
        Missing, // no such file, not a file, or it cannot be read
        NotText, // too large, or not text at all
    };

    enum class FieldSeparator { Comma, Tab };

    using LabToRGB = std::function<bool(const LabColor&, QRgb&)>;

    static constexpr int kPatchCount = 48;
    static constexpr int kPatchCount24 = 24;
    static constexpr qsizetype kFirstBlockLines = 48;
    static constexpr qsizetype kBothBlocksLines = 97;
    static constexpr qsizetype kSecondBlockFirstLine = 49; // counted from 0
    static constexpr qsizetype kWhitePatch = 4;
    static constexpr qsizetype kBlackPatch = 44;
    // A real file is a few kilobytes; this keeps a wrong choice of file from
    // filling memory.
    static constexpr qsizetype kMaxBytes = 4 * 1024 * 1024;

    MeasurementFile() = default; // Missing

    static MeasurementFile FromBytes(const QByteArray& bytes);
    static MeasurementFile ReadFile(const QString& posixPath);
    // The application stores the file's path in colon form; a text that is
    // not such a path names no file.
    static MeasurementFile ReadColonPath(const QString& colonPath);

    Status GetStatus() const { return fStatus; }
    // Every line counts, blank ones included.
    qsizetype LineCount() const { return fLineCount; }
    // Line `index` (counted from 0) without its line end; empty past the
    // lines kept (the first kBothBlocksLines) or past the end.
    QByteArrayView Line(qsizetype index) const;

    // The comma decides: a line holding one makes the whole block
    // comma-separated, any other makes it tab-separated.
    static FieldSeparator SeparatorOf(QByteArrayView line);
    // L, a and b from the first three fields of `line`. With tabs, "@" also
    // separates fields. Missing fields, and fields that do not start with a
    // number, read as 0.
    static LabColor ReadLab(QByteArrayView line, FieldSeparator separator);
    // The decimal number at the start of `field` after any blanks: a sign,
    // digits with an optional decimal point, an optional exponent, read in the
    // C locale whatever the user's locale. Text after it is ignored. No
    // number, and a number a single-precision value cannot hold, read as 0
    // ("nan", "inf" and "0x1F" therefore give 0).
    static double ReadNumber(QByteArrayView field);

    // The 48 patches of the block starting at line `firstLine` (from 0), with
    // the separator decided on that line.
    std::array<LabColor, kPatchCount> ReadBlock(qsizetype firstLine) const;

    // The reference measurement loader: checks the file, fills the raw
    // reference colours of the 48 chart records and of the 24 records of the
    // 24-patch set (record j is chart index (j div 4) x 8 + 4 + (j mod 4)),
    // and, once a photo has been sampled (white and black photo lightness
    // differ), their lightness-normalised colours. `labToRGB` gives the
    // colour stored beside each Lab value; its result is not tested.
    // `appName` fills the missing-file message.
    //
    // A failed load changes no record. Throws NilObjectException when a
    // record or the conversion is missing, OutOfBoundsException when a set
    // does not hold 48 or 24 records; in both cases nothing is changed.
    MeasurementLoadOutcome LoadIntoRecords(MeasurementChart chart, const QString& appName,
                                           std::span<CheckerSquare* const> squares48,
                                           std::span<CheckerSquare* const> squares24,
                                           const LabToRGB& labToRGB) const;

private:
    struct LineSpan
    {
        qsizetype start = 0;
        qsizetype length = 0;
    };

    void SplitLines();

    Status fStatus = Status::Missing;
    QByteArray fText;
    qsizetype fLineCount = 0;
    std::vector<LineSpan> fLines; // the first kBothBlocksLines lines
};
