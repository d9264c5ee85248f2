/*
 * Turns an exception into the number, name and quiet flag that the fatal-error exit uses, and
 * formats code locations. GetExceptionData tests the classes one after another through IsA, and
 * FormatCodeLocation pads both of its numbers through ThreeDigits. No state is kept between calls.
 */
#include "app/ExceptionData.h"

#include "foundation/Exceptions.h"

#include <new>

namespace {

// The pointer form of the cast gives null on a mismatch instead of throwing std::bad_cast. Objects
// of classes derived from T match as well.
template <class T>
bool IsA(const std::exception& e)
{
    return dynamic_cast<const T*>(&e) != nullptr;
}

// Pads to three digits but never shortens: 7 gives 007, 1234 stays 1234 and -5 gives -005.
QString ThreeDigits(qint64 n)
{
    // Negative numbers keep their sign in front of the padded digits.
    const QString digits = QString::number(n < 0 ? -n : n).rightJustified(3, QLatin1Char('0'));
    return n < 0 ? QLatin1Char('-') + digits : digits;
}

} // namespace

ExceptionData GetExceptionData(const std::exception& e)
{
    ExceptionData d;
    // The first match ends the chain, so a class derived from another one listed here must be
    // tested before its base to get its own number.
    if (IsA<IllegalCastException>(e)) {
        d = {1, QStringLiteral("IllegalCastException")};
    } else if (IsA<InvalidParentException>(e)) {
        d = {2, QStringLiteral("InvalidParentException")};
    } else if (IsA<KeyNotFoundException>(e)) {
        d = {3, QStringLiteral("KeyNotFoundException")};
    } else if (IsA<KeychainException>(e)) {
        d = {4, QStringLiteral("KeyChainException")};
    } else if (IsA<NilObjectException>(e)) {
        d = {5, QStringLiteral("NilObjectException")};
    } else if (IsA<OLEException>(e)) {
        d = {6, QStringLiteral("OLEException")};
    } else if (IsA<OutOfBoundsException>(e)) {
        d = {7, QStringLiteral("OutOfBoundsException")};
    } else if (IsA<OutOfMemoryException>(e) || IsA<std::bad_alloc>(e)) {
        // The C++ allocator's failure is the same event as the framework's.
        d = {8, QStringLiteral("OutOfMemoryException")};
    } else if (IsA<RegistryAccessErrorException>(e)) {
        d = {11, QStringLiteral("RegistryAccessErrorException")};
    } else if (IsA<StackOverflowException>(e)) {
        d = {13, QStringLiteral("StackOverflowException")};
    } else if (IsA<EndException>(e)) {
        // Only name and quiet are set here, so number keeps its default of 0.
        d.name = QStringLiteral("EndException");
        d.quiet = true;
    } else {
        d = {14, QStringLiteral("UnknownException")};
    }
    return d;
}

QString FormatCodeLocation(qint64 moduleNumber, qint64 locationNumber)
{
    return QLatin1Char('[') + ThreeDigits(moduleNumber) + QLatin1Char(':') + ThreeDigits(locationNumber)
           + QLatin1Char(']');
}
