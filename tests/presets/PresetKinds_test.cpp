/*
 * Checks how a numeric preset type selects its kind, file extension and save prompt, and how the
 * default folder paths are joined together. Cases that turn on the preset type print it on
 * failure, so a broken row can be told from its neighbours. The translation and folder tests set
 * up a translator or XDG_DATA_HOME first and ask for texts and paths afterwards, because the
 * expected results depend on that setup.
 */
#include "presets/PresetKinds.h"

#include "support/TableTranslator.h"
#include "support/ScopedEnv.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The rows for 3 and -1 expect false three times: an unknown type belongs to no kind instead of
// falling back to one.
TEST(PresetKinds, EachKindTestHoldsForItsOwnValueOnly)
{
    const struct
    {
        qint64 presetType;
        bool lightroom;
        bool cameraRaw;
        bool phocus;
    } cases[] = {
        {0, true, false, false}, {1, false, true, false}, {2, false, false, true},
        {3, false, false, false}, {-1, false, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PresetKinds::UseLRPresetFile(c.presetType), c.lightroom) << c.presetType;
        EXPECT_EQ(PresetKinds::UseACRPresetFile(c.presetType), c.cameraRaw) << c.presetType;
        EXPECT_EQ(PresetKinds::UsePhocusPresetFile(c.presetType), c.phocus) << c.presetType;
    }
}

TEST(PresetKinds, ConstantsHaveTheirEnglishDefaults)
{
    const struct
    {
        // A function pointer carries no default argument, so the loop must pass the QString
        // itself, although other tests call these functions with none.
        QString (*text)(const QString&);
        const char* english;
    } cases[] = {
        {&PresetKinds::kLRPresetsFolderAddition, "Adobe:Lightroom:Develop Presets:User Presets"},
        {&PresetKinds::kACRPresetsFolderAddition, "Adobe:CameraRaw:Settings"},
        {&PresetKinds::kPhocusColorCorrectionsFolderAddition, "Phocus:Settings:User defined:Color Corrections"},
        {&PresetKinds::kLREditingPresetsFolder, "Adobe:Lightroom:External Editor Presets"},
        {&PresetKinds::kExtensionLRTemplate, ".lrtemplate"},
        {&PresetKinds::kExtensionXMP, ".xmp"},
        {&PresetKinds::kExtensionXML, ".xml"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.text({}), QLatin1String(c.english));
}

TEST(PresetKinds, ATranslationIsUsedWhereverTheConstantIs)
{
    // kExtensionXMP is left out of the table on purpose of the last check: a constant without an
    // entry keeps its English text.
    TableTranslator translator({{"KorvelTarnixApp.kExtensionXML", QStringLiteral(".plist")},
                                {"KorvelTarnixApp.kPhocusColorCorrectionsFolderAddition",
                                 QStringLiteral("Phocus:Einstellungen:Farbkorrekturen")}});
    EXPECT_EQ(PresetKinds::kExtensionXML(), QLatin1String(".plist"));
    EXPECT_EQ(PresetKinds::Extension(PresetKinds::kPhocus), QLatin1String(".plist"));
    // Only the end is compared, since the front depends on the data folder of the machine. The
    // leading ":" also checks the separator.
    EXPECT_TRUE(
        PresetKinds::DefaultPhocusFolderPath().endsWith(QLatin1String(":Phocus:Einstellungen:Farbkorrekturen")));
    EXPECT_EQ(PresetKinds::kExtensionXMP(), QLatin1String(".xmp"));
}

TEST(PresetKinds, ExtensionAndPromptOfEachKind)
{
    const struct
    {
        qint64 presetType;
        const char* extension;
        const char* prompt;
    } cases[] = {
        {0, ".lrtemplate", "Save Lightroom preset to file:"},
        {1, ".xmp", "Save ACR preset to file:"},
        {2, ".xml", "Save Phocus preset to file:"},
        {7, "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PresetKinds::Extension(c.presetType), QLatin1String(c.extension)) << c.presetType;
        EXPECT_EQ(PresetKinds::SavePromptText(c.presetType), QLatin1String(c.prompt)) << c.presetType;
    }
}


TEST(PresetKinds, DefaultFoldersLieBelowApplicationSupport)
{
    QTemporaryDir dir;
    const QString existing = dir.path();
    // The leading "/" turns into the ":" after the volume name, so /tmp/abc becomes
    // "Linux:tmp:abc:".
    const QString existingColon =
        QStringLiteral("Linux") + QString(dir.path()).replace(QLatin1Char('/'), QLatin1Char(':')) + QLatin1Char(':');
    const struct
    {
        QString dataHome;
        QString colonPath;
    } cases[] = {
        {existing, existingColon},
        // Not created yet: the separating ":" must be there all the same.
        {QStringLiteral("/nonexistent-kt/share"), QStringLiteral("Linux:nonexistent-kt:share:")},
    };
    for (const auto& c : cases) {
        const ScopedEnv home("XDG_DATA_HOME", c.dataHome);
        EXPECT_EQ(PresetKinds::ApplicationSupportColonPath(), c.colonPath);
        // colonPath already ends in ":", so the folder is appended without another separator.
        EXPECT_EQ(PresetKinds::DefaultPhocusFolderPath(),
                  c.colonPath + QLatin1String("Phocus:Settings:User defined:Color Corrections"));
        EXPECT_EQ(PresetKinds::DefaultLREditorPresetPath(),
                  c.colonPath + QLatin1String("Adobe:Lightroom:External Editor Presets"));
    }
}

} // namespace
