#include "preferences/PreferenceValueText.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>

namespace PreferenceValueText {

namespace {

// ASCII digits only. QChar::isDigit would also accept digits of other scripts, which from_chars
// cannot read.
bool IsDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool IsSign(QChar c)
{
    return c == u'+' || c == u'-';
}

// Whether a number whose digits and exponent from_chars could not hold lies
// above the range (rather than below it). Such numbers are far beyond 1 or far
// below it, so the position of the first non-zero digit settles it.
bool IsOverflow(const std::string& number)
{
    qint64 magnitude = 0; // decimal exponent of the first non-zero digit
    bool seenPoint = false;
    bool seenNonZero = false;
    qint64 digitsBeforePoint = 0;
    qint64 zerosAfterPoint = 0;
    std::size_t i = 0;
    for (; i < number.size(); ++i) {
        const char c = number[i];
        if (c == '.') {
            seenPoint = true;
        } else if (c >= '0' && c <= '9') {
            // Leading zeros are not counted, so "007" has one digit before the point.
            if (!seenPoint) {
                if (seenNonZero || c != '0') {
                    seenNonZero = true;
                    ++digitsBeforePoint;
                }
            } else if (!seenNonZero) {
                if (c == '0')
                    ++zerosAfterPoint;
                else
                    seenNonZero = true;
            }
        } else if (c == 'e' || c == 'E') {
            break;
        }
    }
    if (!seenNonZero)
        return false;
    // "1234" gives 3 and "0.0012" gives -3, as in scientific notation.
    magnitude = digitsBeforePoint > 0 ? digitsBeforePoint - 1 : -(zerosAfterPoint + 1);
    if (i < number.size()) {
        // The exponent's digits, saturated: only its sign and size matter.
        const bool negative = i + 1 < number.size() && number[i + 1] == '-';
        qint64 exponent = 0;
        // The cap of 2^40 keeps the multiplication by ten within 64 bits, however many digits
        // follow.
        for (std::size_t j = i + 1; j < number.size(); ++j) {
            if (number[j] >= '0' && number[j] <= '9')
                exponent = std::min<qint64>(exponent * 10 + (number[j] - '0'), qint64(1) << 40);
        }
        magnitude += negative ? -exponent : exponent;
    }
    // "0.001e400" comes to 397, an overflow; "1000e-400" comes to -397, an underflow.
    return magnitude >= 0;
}

} // namespace

QString FromBoolean(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

bool ToBoolean(const QString& text)
{
    return text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

QString FromInteger(qint64 value)
{
    return QString::number(value);
}

qint64 ToInteger(const QString& text)
{
    const double value = ToDouble(text);
    // NaN compares false with both limits below and would reach the cast, which is undefined for
    // it.
    if (std::isnan(value))
        return 0;
    // 2^63 is exactly representable; every double below it and at or above
    // -2^63 truncates into range.
    constexpr double kTwoTo63 = 9223372036854775808.0;
    if (value >= kTwoTo63)
        return std::numeric_limits<qint64>::max();
    // Strictly below, since -2^63 itself fits. INF and -INF are caught by these two limits as
    // well.
    if (value < -kTwoTo63)
        return std::numeric_limits<qint64>::min();
    return qint64(std::trunc(value));
}

QString FromDouble(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    char buffer[64];
    // to_chars writes no terminating null, so the length comes from result.ptr. The longest
    // shortest-form double takes 24 characters.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

qsizetype LeadingNumberLength(const QString& text)
{
    qsizetype i = 0;
    if (i < text.size() && IsSign(text.at(i)))
        ++i;
    qsizetype digits = 0;
    while (i < text.size() && IsDigit(text.at(i))) {
        ++i;
        ++digits;
    }
    if (i < text.size() && text.at(i) == u'.') {
        qsizetype j = i + 1;
        qsizetype fraction = 0;
        while (j < text.size() && IsDigit(text.at(j))) {
            ++j;
            ++fraction;
        }
        // A point needs a digit on at least one side: "5." and ".5" both count 2 characters, "."
        // alone none.
        if (digits + fraction > 0) {
            i = j;
            digits += fraction;
        }
    }
    if (digits == 0)
        return 0;
    if (i < text.size() && (text.at(i) == u'e' || text.at(i) == u'E')) {
        // The exponent is scanned with a separate index and taken only if it has digits, so "12e+"
        // counts 2 characters and "12e+3" counts 5.
        qsizetype j = i + 1;
        if (j < text.size() && IsSign(text.at(j)))
            ++j;
        const qsizetype exponentStart = j;
        while (j < text.size() && IsDigit(text.at(j)))
            ++j;
        if (j > exponentStart)
            i = j;
    }
    return i;
}

double ToDouble(const QString& text)
{
    if (text == u"INF" || text == u"+INF")
        return std::numeric_limits<double>::infinity();
    if (text == u"-INF")
        return -std::numeric_limits<double>::infinity();
    if (text == u"NaN")
        return std::numeric_limits<double>::quiet_NaN();

    const qsizetype length = LeadingNumberLength(text);
    if (length == 0)
        return 0.0;
    std::string number = text.left(length).toStdString(); // ASCII by construction
    const bool negative = number.front() == '-';
    if (IsSign(QChar(number.front())))
        number.erase(0, 1); // from_chars takes no "+", and the sign is put back below

    double value = 0.0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    // from_chars leaves value untouched here, so the result must be chosen explicitly: "1e400"
    // becomes infinity, "1e-400" zero.
    if (result.ec == std::errc::result_out_of_range)
        value = IsOverflow(number) ? std::numeric_limits<double>::infinity() : 0.0;
    else if (result.ec != std::errc())
        value = 0.0;
    // Negating also keeps the sign of a zero: "-0" and "-1e-400" both give -0.0.
    return negative ? -value : value;
}

} // namespace PreferenceValueText
