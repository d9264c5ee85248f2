// Little CMS's own error texts reach the colour log.
#include "colour/LcmsErrorLog.h"
#include "support/LogCapture.h"

#include <lcms2.h>

#include <gtest/gtest.h>

namespace {

TEST(LcmsErrorLog, ADamagedProfileIsExplainedInTheColourLog)
{
    // Has to come before the profile is opened: without a handler lcms2 drops its error texts, and
    // the log would stay empty.
    InstallLcmsErrorLog();
    LogCapture log;
    const char damaged[] = "not an ICC profile at all, only text";
    cmsHPROFILE profile = cmsOpenProfileFromMem(damaged, sizeof damaged);
    EXPECT_EQ(profile, nullptr);
    if (profile)
        cmsCloseProfile(profile);

    const QList<LogCapture::Message> messages = log.In(QStringLiteral("korveltarnix.colour"));
    ASSERT_FALSE(messages.isEmpty()) << "lcms2's reason was dropped";
    EXPECT_EQ(messages.front().type, QtWarningMsg);
    EXPECT_TRUE(messages.front().text.contains(QStringLiteral("Little CMS"))) << messages.front().text.toStdString();
    EXPECT_GT(messages.front().text.size(), QStringLiteral("Little CMS error 0 : ").size()) << "with lcms2's text";
    // The handler holds for the whole process. A null pointer brings back lcms2's default, which
    // drops the messages, so later tests do not log through this one.
    cmsSetLogErrorHandler(nullptr);
}

} // namespace
