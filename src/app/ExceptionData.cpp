#include "app/ExceptionData.h"

#include "foundation/Exceptions.h"

#include <new>

namespace {

template <class T>
bool isA(const std::exception& e)
{
    return dynamic_cast<const T*>(&e) != nullptr;
}

QString threeDigits(qint64 n)
{
    // Negative numbers keep their sign in front of the padded digits.
    const QString digits = QString::number(n < 0 ? -n : n).rightJustified(3, QLatin1Char('0'));
    return n < 0 ? QLatin1Char('-') + digits : digits;
}

} // namespace

ExceptionData GetExceptionData(const std::exception& e)
{
    ExceptionData d;
    if (isA<IllegalCastException>(e)) {
        d = {1, QStringLiteral("IllegalCastException")};
    } else if (isA<InvalidParentException>(e)) {
        d = {2, QStringLiteral("InvalidParentException")};
    } else if (isA<KeyNotFoundException>(e)) {
        d = {3, QStringLiteral("KeyNotFoundException")};
    } else if (isA<KeychainException>(e)) {
        d = {4, QStringLiteral("KeyChainException")};
    } else if (isA<NilObjectException>(e)) {
        d = {5, QStringLiteral("NilObjectException")};
    } else if (isA<OLEException>(e)) {
        d = {6, QStringLiteral("OLEException")};
    } else if (isA<OutOfBoundsException>(e)) {
        d = {7, QStringLiteral("OutOfBoundsException")};
    } else if (isA<OutOfMemoryException>(e) || isA<std::bad_alloc>(e)) {
        // The C++ allocator's failure is the same event as the framework's.
        d = {8, QStringLiteral("OutOfMemoryException")};
    } else if (isA<RegistryAccessErrorException>(e)) {
        d = {11, QStringLiteral("RegistryAccessErrorException")};
    } else if (isA<StackOverflowException>(e)) {
        d = {13, QStringLiteral("StackOverflowException")};
    } else if (isA<EndException>(e)) {
        d.name = QStringLiteral("EndException");
        d.quiet = true;
    } else {
        d = {14, QStringLiteral("UnknownException")};
    }
    return d;
}

QString FormatCodeLocation(qint64 moduleNumber, qint64 locationNumber)
{
    return QLatin1Char('[') + threeDigits(moduleNumber) + QLatin1Char(':') + threeDigits(locationNumber)
           + QLatin1Char(']');
}
