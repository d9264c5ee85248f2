#pragma once

#include <exception>
#include <string>

// The runtime errors the application reports by class name in its fatal-error
// message. Anything thrown inside the application derives from RuntimeException,
// so the error exit can name it.
class RuntimeException : public std::exception
{
public:
    explicit RuntimeException(std::string message = {}) : fMessage(std::move(message)) {}
    const char* what() const noexcept override { return fMessage.c_str(); }

private:
    std::string fMessage;
};

#define KT_DECLARE_EXCEPTION(Name)                                                       \
    class Name : public RuntimeException                                                 \
    {                                                                                    \
    public:                                                                              \
        using RuntimeException::RuntimeException;                                        \
    };

KT_DECLARE_EXCEPTION(IllegalCastException)
KT_DECLARE_EXCEPTION(InvalidParentException)
KT_DECLARE_EXCEPTION(KeyNotFoundException)
KT_DECLARE_EXCEPTION(KeychainException)
KT_DECLARE_EXCEPTION(NilObjectException)
KT_DECLARE_EXCEPTION(OLEException)
KT_DECLARE_EXCEPTION(OutOfBoundsException)
KT_DECLARE_EXCEPTION(OutOfMemoryException)
KT_DECLARE_EXCEPTION(RegistryAccessErrorException)
KT_DECLARE_EXCEPTION(StackOverflowException)
// Thrown to unwind when the program ends; never announced.
KT_DECLARE_EXCEPTION(EndException)

#undef KT_DECLARE_EXCEPTION
