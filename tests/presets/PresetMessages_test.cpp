/*
 * Checks the finished message texts, in which a folder path or a file name has been filled into a
 * sentence. The preset type chooses the missing-folder sentence, and the colon path passed in must
 * appear as a slash path. File names must appear unchanged, even when they look like the
 * placeholder.
 */
#include "presets/PresetMessages.h"

#include "presets/PresetKinds.h"

#include <gtest/gtest.h>

namespace {

TEST(PresetMessages, MissingFolderTextOfEachKind)
{
    // One path serves all three kinds, so the rows differ only in the advice after "is missing!".
    // The volume name "Linux" does not show in the result.
    const QString path = QStringLiteral("Linux:home:ann:.local:share:Adobe:CameraRaw:Settings");
    const struct
    {
        qint64 presetType;
        const char* text;
    } cases[] = {
        {PresetKinds::kLightroom,
         "Folder \"/home/ann/.local/share/Adobe/CameraRaw/Settings\" is missing! Make sure that in "
         "Lightroom's Preferences:Presets panel, <Store presets with catalog> is unchecked."},
        {PresetKinds::kCameraRaw, "Folder \"/home/ann/.local/share/Adobe/CameraRaw/Settings\" is missing!"},
        {PresetKinds::kPhocus,
         "Folder \"/home/ann/.local/share/Adobe/CameraRaw/Settings\" is missing! Would you like to create "
         "the user presets folder at this location?"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PresetMessages::MissingFolderText(c.presetType, path), QLatin1String(c.text)) << c.presetType;
}

TEST(PresetMessages, APathHoldingThePlaceholderIsNotFilledAgain)
{
    // The path becomes "/#1", losing its trailing colon, and the "#1" it brings along must survive
    // as plain text.
    EXPECT_EQ(PresetMessages::MissingFolderText(PresetKinds::kCameraRaw, QStringLiteral("Linux:#1:")),
              QLatin1String("Folder \"/#1\" is missing!"));
}

TEST(PresetMessages, OverwriteQuestionNamesTheFileAsTyped)
{
    // "Studio" must come back without an added extension.
    const struct
    {
        QString name;
        const char* text;
    } cases[] = {
        {"Studio.lrtemplate",
         "A file named \"Studio.lrtemplate\" already exists at this location. You will replace it if you "
         "continue. Do you still wish to use this file name?"},
        {"Studio",
         "A file named \"Studio\" already exists at this location. You will replace it if you continue. Do you "
         "still wish to use this file name?"},
        {"#1",
         "A file named \"#1\" already exists at this location. You will replace it if you continue. Do you still "
         "wish to use this file name?"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PresetMessages::OverwriteQuestion(c.name), QLatin1String(c.text)) << c.name.toStdString();
}

} // namespace
