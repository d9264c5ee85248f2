/*
 * Checks how an exception turns into the number, name and quiet flag of ExceptionData, and how a
 * module and location are written as a code. Each row holds one exception with its expected
 * result, and GetExceptionData is given only a std::exception reference. Its answer therefore has
 * to come from the object's dynamic type, with classes outside the table falling back to 14.
 */
#include "app/ExceptionData.h"
#include "foundation/Exceptions.h"

#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

namespace {

// Has no entry of its own, so it must be reported as its base class, number 5.
class SubclassOfNil : public NilObjectException
{
};

TEST(ExceptionData, NamesEachClassOfTheTable)
{
    const struct
    {
        std::shared_ptr<std::exception> e;
        qint64 number;
        // The reported name can differ from the class: KeychainException gives
        // "KeyChainException", and std::bad_alloc shares number 8 with OutOfMemoryException.
        const char* name;
        // Among these rows only EndException is quiet, and it has number 0.
        bool quiet;
    } cases[] = {
        {std::make_shared<IllegalCastException>(), 1, "IllegalCastException", false},
        {std::make_shared<InvalidParentException>(), 2, "InvalidParentException", false},
        {std::make_shared<KeyNotFoundException>(), 3, "KeyNotFoundException", false},
        {std::make_shared<KeychainException>(), 4, "KeyChainException", false},
        {std::make_shared<NilObjectException>(), 5, "NilObjectException", false},
        {std::make_shared<SubclassOfNil>(), 5, "NilObjectException", false},
        {std::make_shared<OLEException>(), 6, "OLEException", false},
        {std::make_shared<OutOfBoundsException>(), 7, "OutOfBoundsException", false},
        {std::make_shared<OutOfMemoryException>(), 8, "OutOfMemoryException", false},
        {std::make_shared<std::bad_alloc>(), 8, "OutOfMemoryException", false},
        {std::make_shared<RegistryAccessErrorException>(), 11, "RegistryAccessErrorException", false},
        {std::make_shared<StackOverflowException>(), 13, "StackOverflowException", false},
        {std::make_shared<EndException>(), 0, "EndException", true},
        {std::make_shared<RuntimeException>(), 14, "UnknownException", false},
        {std::make_shared<std::runtime_error>("x"), 14, "UnknownException", false},
    };
    for (const auto& c : cases) {
        const ExceptionData d = GetExceptionData(*c.e);
        EXPECT_EQ(d.number, c.number) << c.name;
        EXPECT_EQ(d.name, QString::fromLatin1(c.name));
        EXPECT_EQ(d.quiet, c.quiet) << c.name;
    }
}

TEST(ExceptionData, CodeLocationHasThreeDigitsEach)
{
    // Three digits are a minimum: 3 is padded to 003, while 1000 keeps its four digits and is not
    // cut.
    EXPECT_EQ(FormatCodeLocation(14, 3), QStringLiteral("[014:003]"));
    EXPECT_EQ(FormatCodeLocation(112, 24), QStringLiteral("[112:024]"));
    EXPECT_EQ(FormatCodeLocation(1, 0), QStringLiteral("[001:000]"));
    EXPECT_EQ(FormatCodeLocation(291, 1000), QStringLiteral("[291:1000]"));
}

} // namespace
