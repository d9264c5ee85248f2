/*
 * Reads a text file of Lab values and copies them into the chart records. The bytes are brought to
 * UTF-8 and split into line spans once; blocks, lines and numbers are then parsed from those spans
 * on demand. LoadIntoRecords makes its checks before it touches a record, then fills the raw
 * colours in one pass. A second pass works from those raw colours and stretches their lightness to
 * the photo's range, provided both ranges can be used.
 */
#include "colour/MeasurementFile.h"

#include "foundation/CheckerSquare.h"
#include "foundation/CheckerStrings.h"
#include "foundation/Exceptions.h"
#include "foundation/TarnixStringsToTranslate.h"
#include "foundation/TextReplace.h"
#include "platform/ColonPath.h"
#include "platform/RegularFile.h"

#include <QStringDecoder>

#include <charconv>
#include <cfloat>
#include <cmath>

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Returning `i` unchanged means no digit stood there; ReadNumber relies on this to tell an empty
// digit run from a real one.
qsizetype SkipDigits(QByteArrayView text, qsizetype i)
{
    while (i < text.size() && IsDigit(text[i]))
        ++i;
    return i;
}

// A LabColor holds singles; a double outside their range has no value there.
float NarrowToSingle(double value)
{
    // NaN fails both comparisons below and would reach the cast, so it is tested first.
    if (std::isnan(value))
        return 0.0f;
    if (value > double(FLT_MAX))
        return FLT_MAX;
    if (value < -double(FLT_MAX))
        return -FLT_MAX;
    return float(value);
}

bool StartsWith(const QByteArray& bytes, const char* prefix)
{
    return bytes.startsWith(QByteArrayView(prefix));
}

// Windows editors save "Unicode" text as UTF-16 with a byte-order mark.
QByteArray Utf8FromUtf16(const QByteArray& bytes, QStringConverter::Encoding encoding)
{
    QStringDecoder decoder(encoding);
    const QString text = decoder.decode(QByteArrayView(bytes).sliced(2));
    return text.toUtf8();
}

} // namespace

MeasurementFile MeasurementFile::FromBytes(const QByteArray& bytes)
{
    MeasurementFile file;
    // Bytes handed in directly have not passed the size limit that ReadFile applies while reading.
    if (bytes.size() > kMaxBytes) {
        file.fStatus = Status::NotText;
        return file;
    }
    // UTF-16 has to be converted before the NUL test below, since plain ASCII letters in it carry
    // a zero byte each.
    if (StartsWith(bytes, "\xEF\xBB\xBF"))
        file.fText = bytes.sliced(3);
    else if (StartsWith(bytes, "\xFF\xFE"))
        file.fText = Utf8FromUtf16(bytes, QStringConverter::Utf16LE);
    else if (StartsWith(bytes, "\xFE\xFF"))
        file.fText = Utf8FromUtf16(bytes, QStringConverter::Utf16BE);
    else
        file.fText = bytes;
    // No text file holds a NUL; a photo or a UTF-16 file without its mark does.
    if (file.fText.contains('\0')) {
        file.fText.clear();
        file.fStatus = Status::NotText;
        return file;
    }
    file.fStatus = Status::Read;
    file.SplitLines();
    return file;
}

MeasurementFile MeasurementFile::ReadFile(const QString& posixPath)
{
    if (posixPath.isEmpty())
        return {};
    // Folders, devices and pipes are no measurement files; a pipe or
    // /dev/zero would never end, and a pipe would block the open itself.
    RegularFile::Problem problem = RegularFile::Problem::None;
    const std::optional<QByteArray> bytes = RegularFile::Read(posixPath, kMaxBytes, nullptr, &problem);
    if (!bytes) {
        MeasurementFile file;
        // Too large counts as NotText and any other failure stays Missing; LoadIntoRecords answers
        // the two with different alerts and results.
        if (problem == RegularFile::Problem::TooLarge)
            file.fStatus = Status::NotText;
        return file;
    }
    return FromBytes(*bytes);
}

MeasurementFile MeasurementFile::ReadColonPath(const QString& colonPath)
{
    return ReadFile(PosixPathFromColon(colonPath));
}

void MeasurementFile::SplitLines()
{
    fLineCount = 0;
    fLines.clear();
    const qsizetype n = fText.size();
    const char* text = fText.constData();
    qsizetype start = 0;
    qsizetype i = 0;
    // Counts each line but stores spans only for the first 97, so a long file costs no more memory
    // here while the length checks still see its true line count.
    auto keep = [&](qsizetype end) {
        ++fLineCount;
        if (qsizetype(fLines.size()) < kBothBlocksLines)
            fLines.push_back({start, end - start});
    };
    while (i < n) {
        const char c = text[i];
        if (c != '\n' && c != '\r') {
            ++i;
            continue;
        }
        keep(i);
        // CR followed by LF is one line end: in "a\r\nb" the first line ends at 1 and the next
        // starts at 3. LF followed by CR is two, with an empty line between.
        i += (c == '\r' && i + 1 < n && text[i + 1] == '\n') ? 2 : 1;
        start = i;
    }
    // Keeps a last line that has no line end: "a\nb" and "a\nb\n" both count two lines.
    if (start < n)
        keep(n);
}

QByteArrayView MeasurementFile::Line(qsizetype index) const
{
    if (index < 0 || index >= qsizetype(fLines.size()))
        return {};
    const LineSpan& span = fLines[size_t(index)];
    // The view points into fText, so it must not outlive this object or a change of its text.
    return QByteArrayView(fText).sliced(span.start, span.length);
}

MeasurementFile::FieldSeparator MeasurementFile::SeparatorOf(QByteArrayView line)
{
    return line.contains(',') ? FieldSeparator::Comma : FieldSeparator::Tab;
}

// Marks out the number by hand and gives from_chars just that stretch, so words such as "inf",
// which from_chars would accept, never reach it.
double MeasurementFile::ReadNumber(QByteArrayView field)
{
    const qsizetype n = field.size();
    qsizetype i = 0;
    while (i < n && IsBlank(field[i]))
        ++i;
    bool negative = false;
    if (i < n && (field[i] == '+' || field[i] == '-')) {
        negative = field[i] == '-';
        ++i;
    }
    const qsizetype start = i;
    i = SkipDigits(field, i);
    bool hasDigits = i > start;
    if (i < n && field[i] == '.') {
        const qsizetype fractionEnd = SkipDigits(field, i + 1);
        // A point needs a digit on one side at least: "5." and ".5" are numbers, "." alone is not.
        if (hasDigits || fractionEnd > i + 1) {
            hasDigits = true;
            i = fractionEnd;
        }
    }
    if (!hasDigits)
        return 0.0;
    // The exponent is taken only when digits follow it: "3e" and "3e+" read as 3, "2e-1x" as 0.2.
    if (i < n && (field[i] == 'e' || field[i] == 'E')) {
        qsizetype exponent = i + 1;
        if (exponent < n && (field[exponent] == '+' || field[exponent] == '-'))
            ++exponent;
        const qsizetype exponentEnd = SkipDigits(field, exponent);
        if (exponentEnd > exponent)
            i = exponentEnd;
    }
    double value = 0.0;
    // from_chars takes no leading plus, so the sign is left out here and applied to the result.
    const char* first = field.data() + start;
    const auto [end, error] = std::from_chars(first, field.data() + i, value, std::chars_format::general);
    (void)end;
    // A value out of range becomes 0 and is not clamped: "-1e39" gives 0.
    if (error != std::errc() || !std::isfinite(value) || std::fabs(value) > double(FLT_MAX))
        return 0.0;
    return negative ? -value : value;
}

LabColor MeasurementFile::ReadLab(QByteArrayView line, FieldSeparator separator)
{
    auto separates = [separator](char c) {
        return separator == FieldSeparator::Comma ? c == ',' : (c == '\t' || c == '@');
    };
    std::array<double, 3> values{};
    size_t field = 0;
    qsizetype fieldStart = 0;
    // The loop runs one step past the last character so that the line's end closes the last field.
    // "50,1" gives 50, 1 and 0; whatever follows a third field is ignored.
    for (qsizetype i = 0; i <= line.size() && field < values.size(); ++i) {
        if (i == line.size() || separates(line[i])) {
            values[field++] = ReadNumber(line.sliced(fieldStart, i - fieldStart));
            fieldStart = i + 1;
        }
    }
    // ReadNumber keeps every value within the single-precision range.
    return LabColor(float(values[0]), float(values[1]), float(values[2]));
}

std::array<LabColor, MeasurementFile::kPatchCount> MeasurementFile::ReadBlock(qsizetype firstLine) const
{
    std::array<LabColor, kPatchCount> labs;
    // The first line decides for all 48. Under Comma, a later line "50\t1\t2" is a single field
    // and reads as 50, 0, 0; a line past the end reads as three zeros.
    const FieldSeparator separator = SeparatorOf(Line(firstLine));
    for (qsizetype k = 0; k < kPatchCount; ++k)
        labs[size_t(k)] = ReadLab(Line(firstLine + k), separator);
    return labs;
}

MeasurementLoadOutcome MeasurementFile::LoadIntoRecords(MeasurementChart chart, const QString& appName,
                                                        std::span<CheckerSquare* const> squares48,
                                                        std::span<CheckerSquare* const> squares24,
                                                        const LabToRGB& labToRGB) const
{
    // These checks come before any record is read or written, so a throw leaves both sets
    // untouched.
    if (squares48.size() != size_t(kPatchCount) || squares24.size() != size_t(kPatchCount24))
        throw OutOfBoundsException("MeasurementFile: the chart needs 48 and 24 records");
    for (const CheckerSquare* square : squares48)
        if (!square)
            throw NilObjectException("MeasurementFile: missing chart record");
    for (const CheckerSquare* square : squares24)
        if (!square)
            throw NilObjectException("MeasurementFile: missing chart record");
    if (!labToRGB)
        throw NilObjectException("MeasurementFile: no Lab to RGB conversion");

    MeasurementLoadOutcome outcome;
    // A missing file leaves `result` true with `ok` false, while a file that is not text or is too
    // short sets `result` to false.
    if (fStatus == Status::Missing) {
        outcome.alerts << ReplaceAllNoCase(TarnixStringsToTranslate::kErrNoMeasurements(),
                                           CheckerStrings::kAppNameSub(), appName);
        return outcome;
    }

    // White and black are chart indexes 4 and 44, which is column 4 of the first and of the last
    // row (5 x 8 + 4).
    const double photoWhite = squares48[kWhitePatch]->fPhotoLabColor.L;
    const double photoBlack = squares48[kBlackPatch]->fPhotoLabColor.L;

    if (fStatus == Status::NotText || fLineCount < kFirstBlockLines) {
        outcome.alerts << TarnixStringsToTranslate::kBadMeasurementFile();
        outcome.result = false;
        return outcome;
    }
    outcome.has48Patches = true;

    qsizetype firstLine = 0;
    if (chart == MeasurementChart::Velvra48) {
        // A file without the second block is no failure: the alert is added and the first block is
        // loaded in its place.
        if (fLineCount >= kBothBlocksLines)
            firstLine = kSecondBlockFirstLine;
        else
            outcome.alerts << TarnixStringsToTranslate::kMeasurementFileMissingMini();
    }
    const std::array<LabColor, kPatchCount> labs = ReadBlock(firstLine);

    // One work colour for the whole load: a conversion that fails leaves the
    // colour of the patch before.
    QRgb colour = qRgb(0, 0, 0);
    LabColor work;
    double fileWhite = 0.0;
    double fileBlack = 0.0;
    size_t next24 = 0;
    for (size_t k = 0; k < labs.size(); ++k) {
        work.Assign(labs[k].L, labs[k].a, labs[k].b);
        labToRGB(work, colour);
        if (k == size_t(kWhitePatch))
            fileWhite = work.L;
        if (k == size_t(kBlackPatch))
            fileBlack = work.L;
        squares48[k]->SetRawMeasuredColor(work, colour);
        // Picks columns 4 to 7 of each row: k = 4 goes to record 0, k = 12 to record 4. Six rows
        // of four make 24, so next24 stays within the set.
        if (k % 8 >= 4)
            squares24[next24++]->SetRawMeasuredColor(work, colour);
    }
    outcome.ok = true;

    // Until a photo is sampled its white and black are equal; a file whose
    // white and black are equal has no range to stretch onto the photo's.
    const double photoRange = photoWhite - photoBlack;
    const double fileRange = fileWhite - fileBlack;
    // The 1.0 only avoids a division by zero; the condition below rejects a zero file range
    // anyway.
    const double stretch = photoRange / (fileRange != 0.0 ? fileRange : 1.0);
    // The stretch must also be finite and not zero, because its inverse is stored for the caller.
    if (photoRange != 0.0 && std::isfinite(photoRange) && fileRange != 0.0 && std::isfinite(stretch)
        && stretch != 0.0) {
        outcome.normalisation = MeasurementNormalisation{photoBlack, fileBlack, 1.0 / stretch};
        next24 = 0;
        for (size_t k = 0; k < size_t(kPatchCount); ++k) {
            const LabColor& raw = squares48[k]->fRawMeasuredLabColor;
            // With photo black 10 and white 90, file black 20 and white 60, the stretch is 80 / 40
            // = 2, and a file L of 40 becomes (40 - 20) x 2 + 10 = 50. Only L is mapped; a and b
            // pass through unchanged.
            const double L = (double(raw.L) - fileBlack) * stretch + photoBlack;
            work.Assign(NarrowToSingle(L), raw.a, raw.b);
            labToRGB(work, colour);
            squares48[k]->SetMeasuredColor(work, colour);
            if (k % 8 >= 4)
                squares24[next24++]->SetMeasuredColor(work, colour);
        }
    }
    // Set even when the stretch was skipped; `normalisation` tells whether the stretched colours
    // were written too.
    outcome.labsLoaded = true;
    return outcome;
}
