#include "presets/PresetFileName.h"

#include <gtest/gtest.h>

namespace {

TEST(PresetFileName, TypedNameGivesFileAndPresetName)
{
    const struct
    {
        QString typed;
        QString extension;
        QString fileName;
        QString presetName;
        bool usable;
    } cases[] = {
        {"Studio", ".lrtemplate", "Studio.lrtemplate", "Studio", true},
        {"Studio.lrtemplate", ".lrtemplate", "Studio.lrtemplate", "Studio", true},
        // Capitals as typed are kept; the last eleven characters are cut.
        {"Studio.LRTemplate", ".lrtemplate", "Studio.LRTemplate", "Studio", true},
        // Another kind's extension is part of the name.
        {"Studio.xmp", ".lrtemplate", "Studio.xmp.lrtemplate", "Studio.xmp", true},
        {"ab", ".lrtemplate", "ab.lrtemplate", "ab", true},
        {"Daylight.XML", ".xml", "Daylight.XML", "Daylight", true},
        {"   ", ".xmp", "   .xmp", "   ", true},
        // Nothing of its own to save under.
        {".lrtemplate", ".lrtemplate", ".lrtemplate", "", false},
        {".XMP", ".xmp", ".XMP", "", false},
        {"", ".xml", ".xml", "", false},
        // A kind without extension keeps the name.
        {"Studio", "", "Studio", "Studio", true},
    };
    for (const auto& c : cases) {
        const PresetFileName names = PresetFileName::FromTypedName(c.typed, c.extension);
        EXPECT_EQ(names.fileName, c.fileName) << c.typed.toStdString();
        EXPECT_EQ(names.presetName, c.presetName) << c.typed.toStdString();
        EXPECT_EQ(names.IsUsable(), c.usable) << c.typed.toStdString();
    }
}

} // namespace
