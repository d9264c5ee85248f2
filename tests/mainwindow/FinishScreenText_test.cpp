/*
 * Checks the wording of the finish screen, which is built from templates with placeholders in
 * braces. SavedTo fills in a calibration name and a path, RelaunchNote an application name, and
 * EditorName turns an output number into such a name. The functions are called directly, without a
 * window.
 */
#include "mainwindow/FinishScreenText.h"

#include <gtest/gtest.h>

namespace {

// The colon before {pathname} is part of the input only: the expected texts have two line breaks
// in its place, while colons inside the name or path stay.
const QString kTemplate = QStringLiteral("Your calibration \"{calibrationname}\" has been saved to:{pathname}");

TEST(FinishScreenText, SavedToFillsTheNameAndThePathAndKeepsTheirColons)
{
    const struct
    {
        const char* name;
        const char* path;
        const char* expected;
    } cases[] = {
        {"Cam", "Linux:home:Cam.xmp", "Your calibration \"Cam\" has been saved to\n\nLinux:home:Cam.xmp"},
        // A placeholder written inside the name is shown as written.
        {"{pathname}", "V:p.xml", "Your calibration \"{pathname}\" has been saved to\n\nV:p.xml"},
        {"a:b", "V:{calibrationname}", "Your calibration \"a:b\" has been saved to\n\nV:{calibrationname}"},
        {"", "", "Your calibration \"\" has been saved to\n\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FinishScreenText::SavedTo(kTemplate, QString::fromUtf8(c.name), QString::fromUtf8(c.path)),
                  QString::fromUtf8(c.expected));
    }
}

TEST(FinishScreenText, PlaceholdersMatchWithoutRegardToCase)
{
    EXPECT_EQ(FinishScreenText::SavedTo(QStringLiteral("{CalibrationName} in {PATHNAME}"), QStringLiteral("n"),
                                        QStringLiteral("p")),
              QStringLiteral("n in p"));
    // Each occurrence is replaced, not just the first.
    EXPECT_EQ(FinishScreenText::RelaunchNote(QStringLiteral("relaunch {appName} and {APPNAME}"),
                                             QStringLiteral("Phocus")),
              QStringLiteral("relaunch Phocus and Phocus"));
}

TEST(FinishScreenText, EditorNames)
{
    EXPECT_EQ(FinishScreenText::EditorName(0), QStringLiteral("Lightroom"));
    EXPECT_EQ(FinishScreenText::EditorName(1), QStringLiteral("Camera RAW"));
    EXPECT_EQ(FinishScreenText::EditorName(2), QStringLiteral("Phocus"));
    // A number outside 0 to 2 still gets a name, the same one as 2.
    EXPECT_EQ(FinishScreenText::EditorName(-4), QStringLiteral("Phocus"));
}

} // namespace
