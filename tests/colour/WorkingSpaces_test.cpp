/*
 * Tests how BuildColourSettings turns three profile paths and a monitor profile into a set of
 * profiles and transforms. The tests begin with the full set of generated files and compare its
 * numbers with transicc, then leave out or spoil one input at a time. They check which members
 * become empty, which fall back to a built-in, and whether the outcome is a message, an error or
 * silence. The last tests call MakeTransform directly.
 */
#include "TransiccRunner.h"

#include "colour/WorkingSpaces.h"
#include "foundation/CheckerStrings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <lcms2.h>

#include <vector>

namespace {

// Compared whole and shared by three tests, so a change of wording in the production code has to
// be made here as well.
const QString kFailedSRGB = QStringLiteral("Failed to get sRGB from the support file, using built-in instead!");

// The three working-space files as a Defs folder holds them.
WorkingSpaceFiles FilesInFolder(const QString& defsFolder)
{
    // QDir::filePath only joins names and does not look at the disk, so a missing file still
    // yields a path. That is a different input from a default-constructed WorkingSpaceFiles, which
    // gives other messages.
    const QDir folder(defsFolder);
    WorkingSpaceFiles files;
    files.adobeRGB = folder.filePath(CheckerStrings::kAdobeRGBName());
    files.proPhotoRGB = folder.filePath(kProPhotoRGBFileName);
    files.sRGB = folder.filePath(kSRGBFileName);
    return files;
}

// A Defs folder of our own, holding copies of the chosen generated profiles.
class DefsFolder
{
public:
    explicit DefsFolder(const QStringList& copied)
    {
        // QFile::copy does not overwrite, so a test that wants its own version of a file has to
        // leave that name out of `copied`.
        for (const QString& name : copied)
            QFile::copy(WorkingSpaceFile(name), fDir.filePath(name));
    }
    QString path() const { return fDir.path(); }
    QString File(const QString& name) const { return fDir.filePath(name); }
    void write(const QString& name, const QByteArray& bytes)
    {
        QFile file(fDir.filePath(name));
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
    }
    // Writes a grey profile, which opens but holds no RGB data.
    void WriteGray(const QString& name)
    {
        // Built, saved and released within the call; closing the profile and freeing the curve are
        // separate because lcms2 does not take ownership of the curve.
        cmsToneCurve* gamma = cmsBuildGamma(nullptr, 2.2);
        cmsHPROFILE gray = cmsCreateGrayProfile(cmsD50_xyY(), gamma);
        cmsSaveProfileToFile(gray, QFile::encodeName(fDir.filePath(name)).constData());
        cmsCloseProfile(gray);
        cmsFreeToneCurve(gamma);
    }

private:
    // Removes the folder and its files when the object goes, so a DefsFolder has to outlive the
    // use of the paths it gives out.
    QTemporaryDir fDir;
};

const QStringList kAllFiles = {CheckerStrings::kAdobeRGBName(), CheckerStrings::kLabIDProfileName(),
                               kProPhotoRGBFileName, kSRGBFileName};

QStringList AllBut(const QString& name)
{
    // Works on a copy, so the shared list stays complete for the next test.
    QStringList files = kAllFiles;
    files.removeAll(name);
    return files;
}

// A monitor profile other than any working space, so that a test can tell
// the display transforms from the others.
IccProfile DisplayProfile()
{
    // Read from the build's folder, not from a test's DefsFolder, so the monitor profile is still
    // there when a test leaves the ProPhoto file out. It is also why the display case in the
    // transicc comparison names the ProPhoto file as its target.
    return IccProfile::OpenFile(WorkingSpaceFile(kProPhotoRGBFileName));
}

} // namespace

TEST(WorkingSpaces, AllFilesAndAMonitorGiveEveryTransform)
{
    const ColourSettingsResult result =
        BuildColourSettings(FilesInFolder(WorkingSpaceDefsFolder()), DisplayProfile());
    const ColourSettings& s = result.settings;
    EXPECT_TRUE(result.ok);
    EXPECT_TRUE(result.messages.isEmpty());

    for (const IccProfile* p : {&s.fDisplayProfile, &s.fSRGBProfile, &s.fSRGBProfileFromFile, &s.fAdobeRGBProfile,
                                &s.fProPhotoRGBProfile, &s.fRGBWorkingSpace, &s.fCalibrationWorkingSpace,
                                &s.fLab2IdProfile})
        EXPECT_FALSE(p->IsNull());
    for (const IccTransform* t :
         {&s.fTransformAdobeRGBtoLab, &s.fTransformLabToAdobeRGB, &s.fTransformAdobeRGBtoDisplay,
          &s.fTransformAdobeRGBtoSRGB, &s.fTransformProPhotoToDisplay, &s.fTransformProPhotoToSRGB,
          &s.fTransformRGBWorkingSpaceToDisplay, &s.fTransformSRGBtoDisplay, &s.fTransformSRGBToLab,
          &s.fTransformLabToSRGB})
        EXPECT_FALSE(t->IsNull());
    // This one stays empty even when every input is present.
    EXPECT_TRUE(s.fTransformRGBtoLab.IsNull());

    // With the file at hand the working space is the sRGB profile read from it, not the built-in
    // one that fSRGBProfile falls back on when the file is missing.
    EXPECT_TRUE(s.fRGBWorkingSpace.IsSameProfile(s.fSRGBProfileFromFile));
    EXPECT_TRUE(s.fCalibrationWorkingSpace.IsSameProfile(s.fProPhotoRGBProfile));
    EXPECT_EQ(s.fAdobeRGBProfile.Description(), QStringLiteral("Adobe RGB (1998)"));
    EXPECT_EQ(s.fSRGBProfileFromFile.Description(), QStringLiteral("sRGB IEC61966-2.1"));
    EXPECT_TRUE(s.fLab2IdProfile.ColourSpace() == cmsSigLabData);
    // The encoded version has its major number in the top byte: 0x02100000 shifted right by 24 is
    // 2, where a version 4 profile would give 4.
    EXPECT_EQ(cmsGetEncodedICCversion(s.fLab2IdProfile.Handle()) >> 24, 2u);
}

TEST(WorkingSpaces, TransformsTakeOneDoublePerChannel)
{
    const ColourSettingsResult result =
        BuildColourSettings(FilesInFolder(WorkingSpaceDefsFolder()), DisplayProfile());
    const ColourSettings& s = result.settings;
    EXPECT_EQ(s.fTransformAdobeRGBtoLab.InputFormat(), static_cast<uint32_t>(TYPE_RGB_DBL));
    EXPECT_EQ(s.fTransformAdobeRGBtoLab.OutputFormat(), static_cast<uint32_t>(TYPE_Lab_DBL));
    EXPECT_EQ(s.fTransformLabToAdobeRGB.InputFormat(), static_cast<uint32_t>(TYPE_Lab_DBL));
    EXPECT_EQ(s.fTransformLabToAdobeRGB.OutputFormat(), static_cast<uint32_t>(TYPE_RGB_DBL));
    EXPECT_EQ(s.fTransformRGBWorkingSpaceToDisplay.OutputFormat(), static_cast<uint32_t>(TYPE_RGB_DBL));

    // RGB runs from 0 to 1, not to 255: full white is L 100 relative to D50.
    const double white[3] = {1.0, 1.0, 1.0};
    // Starts at zero, so a call that wrote nothing would fail the check for L 100.
    double lab[3] = {};
    // The count is in pixels, not numbers: 1 reads three doubles and writes three.
    ASSERT_TRUE(s.fTransformAdobeRGBtoLab.Apply(white, lab, 1));
    EXPECT_NEAR(lab[0], 100.0, 0.01);
    EXPECT_NEAR(lab[1], 0.0, 0.01);
    EXPECT_NEAR(lab[2], 0.0, 0.01);
}

TEST(WorkingSpaces, TransformsAgreeWithTransiccOnTheFiles)
{
    const ColourSettingsResult result =
        BuildColourSettings(FilesInFolder(WorkingSpaceDefsFolder()), DisplayProfile());
    const ColourSettings& s = result.settings;
    struct Case
    {
        const char* name;
        // Points into `result`, which therefore has to stay alive and unmoved while the cases are
        // used.
        const IccTransform* transform;
        QString from;
        QString to;
        // The transforms take RGB on 0..1 and transicc on 0..255, so the input is scaled for
        // transicc only: {0.2, 0.4, 0.6} is sent as {51, 102, 153}. Lab has the same scale on both
        // sides, hence an outScale of 1 for it.
        double inScale;
        double outScale;
    };
    // The Lab case starts from transicc's built-in "*sRGB" because that transform does not depend
    // on the sRGB file; the test without that file still finds it.
    const std::vector<Case> cases = {
        {"Adobe RGB to sRGB", &s.fTransformAdobeRGBtoSRGB, WorkingSpaceFile(CheckerStrings::kAdobeRGBName()),
         WorkingSpaceFile(kSRGBFileName), 255.0, 255.0},
        {"Adobe RGB to display", &s.fTransformAdobeRGBtoDisplay, WorkingSpaceFile(CheckerStrings::kAdobeRGBName()),
         WorkingSpaceFile(kProPhotoRGBFileName), 255.0, 255.0},
        {"sRGB to Lab", &s.fTransformSRGBToLab, QStringLiteral("*sRGB"), QStringLiteral("*Lab2"), 255.0, 1.0},
    };
    const std::vector<Triple> colours = {{0.2, 0.4, 0.6}, {0.9, 0.1, 0.3}, {0.5, 0.5, 0.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Triple> scaled;
        for (const Triple& colour : colours)
            scaled.push_back({colour[0] * c.inScale, colour[1] * c.inScale, colour[2] * c.inScale});
        const auto expected = RunTransicc(c.from, c.to, scaled);
        ASSERT_TRUE(expected) << "transicc (liblcms2-utils) is needed";
        for (size_t i = 0; i < colours.size(); ++i) {
            double out[3] = {};
            ASSERT_TRUE(c.transform->Apply(colours[i].data(), out, 1));
            // The comparison is made on transicc's scale, so 0.01 on an RGB channel is about
            // 0.00004 of the transform's own range.
            for (size_t k = 0; k < 3; ++k)
                EXPECT_NEAR(out[k] * c.outScale, (*expected)[i][k], 0.01) << i << "," << k;
        }
    }
}

TEST(WorkingSpaces, MissingSRGBFileFallsBackToBuiltInWithOneMessage)
{
    DefsFolder defs(AllBut(kSRGBFileName));
    const ColourSettingsResult result = BuildColourSettings(FilesInFolder(defs.path()), DisplayProfile());
    const ColourSettings& s = result.settings;
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.messages, QStringList{kFailedSRGB});
    // What is tied to the file's sRGB profile goes: the transforms that end in it, and the one
    // from it to the display. The Lab pair stays, and the working space moves to the built-in
    // profile, so its own display transform is still made.
    EXPECT_TRUE(s.fSRGBProfileFromFile.IsNull());
    EXPECT_TRUE(s.fRGBWorkingSpace.IsSameProfile(s.fSRGBProfile));
    EXPECT_FALSE(s.fTransformRGBWorkingSpaceToDisplay.IsNull());
    EXPECT_TRUE(s.fTransformSRGBtoDisplay.IsNull());
    EXPECT_TRUE(s.fTransformProPhotoToSRGB.IsNull());
    EXPECT_TRUE(s.fTransformAdobeRGBtoSRGB.IsNull());
    EXPECT_FALSE(s.fTransformLabToSRGB.IsNull());
    EXPECT_FALSE(s.fTransformSRGBToLab.IsNull());
}

TEST(WorkingSpaces, MissingProPhotoFileIsSilent)
{
    DefsFolder defs(AllBut(kProPhotoRGBFileName));
    const ColourSettingsResult result = BuildColourSettings(FilesInFolder(defs.path()), DisplayProfile());
    const ColourSettings& s = result.settings;
    EXPECT_TRUE(result.ok);
    EXPECT_TRUE(result.messages.isEmpty());
    // There is no fallback here as there is for sRGB: the calibration space goes empty along with
    // the profile, yet the result still counts as ok.
    EXPECT_TRUE(s.fProPhotoRGBProfile.IsNull());
    EXPECT_TRUE(s.fCalibrationWorkingSpace.IsNull());
    EXPECT_TRUE(s.fTransformProPhotoToDisplay.IsNull());
    EXPECT_TRUE(s.fTransformProPhotoToSRGB.IsNull());
    EXPECT_FALSE(s.fTransformAdobeRGBtoDisplay.IsNull());
}

TEST(WorkingSpaces, NoMonitorProfileLeavesOnlyTheDisplayTransformsEmpty)
{
    const ColourSettingsResult result =
        BuildColourSettings(FilesInFolder(WorkingSpaceDefsFolder()), IccProfile());
    const ColourSettings& s = result.settings;
    EXPECT_TRUE(result.ok);
    EXPECT_TRUE(result.messages.isEmpty());
    // Having no monitor profile is a normal state, without a message or a failure. The four
    // transforms that end in the display are empty, and those between the files and Lab do not
    // depend on it.
    EXPECT_TRUE(s.fDisplayProfile.IsNull());
    EXPECT_TRUE(s.fTransformAdobeRGBtoDisplay.IsNull());
    EXPECT_TRUE(s.fTransformProPhotoToDisplay.IsNull());
    EXPECT_TRUE(s.fTransformSRGBtoDisplay.IsNull());
    EXPECT_TRUE(s.fTransformRGBWorkingSpaceToDisplay.IsNull());
    EXPECT_FALSE(s.fTransformAdobeRGBtoLab.IsNull());
    EXPECT_FALSE(s.fTransformLabToAdobeRGB.IsNull());
    EXPECT_FALSE(s.fTransformAdobeRGBtoSRGB.IsNull());
}

TEST(WorkingSpaces, NoFileReferencesGiveTheMessagesInOrder)
{
    // Paths that were never set are reported one by one, while a path to a file that does not
    // exist passes without a message for Adobe RGB and ProPhoto. sRGB adds two lines, one for the
    // missing reference and one for the fallback. Comparing the lists also fixes the order.
    const ColourSettingsResult result = BuildColourSettings(WorkingSpaceFiles{}, DisplayProfile());
    EXPECT_EQ(result.messages,
              (QStringList{QStringLiteral("Unexpected error trying to get the Adobe RGB profile from a file."),
                           QStringLiteral("Unexpected error trying to get the ProPhotoRGB profile from a file."),
                           QStringLiteral("Unexpected error trying to get the sRGB profile from a file."),
                           kFailedSRGB}));
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.settings.fAdobeRGBProfile.IsNull());
    EXPECT_TRUE(result.settings.fTransformAdobeRGBtoLab.IsNull());
    EXPECT_TRUE(result.settings.fRGBWorkingSpace.IsSameProfile(result.settings.fSRGBProfile));
}

TEST(WorkingSpaces, UnusableAdobeRGBFileIsRefusedWithoutAMessage)
{
    struct Case
    {
        const char* name;
        // A plain function pointer is enough because the lambdas below capture nothing; they get
        // the folder as an argument.
        void (*prepare)(DefsFolder&);
    };
    const std::vector<Case> cases = {
        {"missing", [](DefsFolder&) {}},
        {"empty", [](DefsFolder& d) { d.write(CheckerStrings::kAdobeRGBName(), QByteArray()); }},
        {"not a profile", [](DefsFolder& d) { d.write(CheckerStrings::kAdobeRGBName(), QByteArray(400, 'x')); }},
        {"truncated",
         [](DefsFolder& d) {
             QFile good(WorkingSpaceFile(CheckerStrings::kAdobeRGBName()));
             good.open(QIODevice::ReadOnly);
             // An ICC header is 128 bytes long, so the first 200 bytes keep it whole and break off
             // after it. The file looks like a profile at its start but lacks the data behind.
             d.write(CheckerStrings::kAdobeRGBName(), good.read(200));
         }},
        {"grey profile", [](DefsFolder& d) { d.WriteGray(CheckerStrings::kAdobeRGBName()); }},
        {"Lab profile",
         [](DefsFolder& d) {
             // Lets a valid profile of the wrong kind take the Adobe RGB name. The copy succeeds
             // because AllBut left that name free.
             QFile::copy(WorkingSpaceFile(CheckerStrings::kLabIDProfileName()),
                         d.File(CheckerStrings::kAdobeRGBName()));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder for each case, so that nothing written by one can reach the next.
        DefsFolder defs(AllBut(CheckerStrings::kAdobeRGBName()));
        c.prepare(defs);
        const ColourSettingsResult result =
            BuildColourSettings(FilesInFolder(defs.path()), DisplayProfile());
        // The reason is given in `error`, while `messages` stays empty. Adobe RGB is the one of
        // the three files whose loss makes the whole result fail.
        EXPECT_FALSE(result.ok);
        EXPECT_FALSE(result.error.isEmpty());
        EXPECT_TRUE(result.messages.isEmpty());
        EXPECT_TRUE(result.settings.fAdobeRGBProfile.IsNull());
        EXPECT_TRUE(result.settings.fTransformAdobeRGBtoLab.IsNull());
        EXPECT_TRUE(result.settings.fTransformLabToAdobeRGB.IsNull());
        EXPECT_TRUE(result.settings.fTransformAdobeRGBtoDisplay.IsNull());
        // What does not need Adobe RGB is still there.
        EXPECT_FALSE(result.settings.fTransformSRGBToLab.IsNull());
    }
}

TEST(WorkingSpaces, NonRGBSRGBFileTakesTheBuiltInPath)
{
    DefsFolder defs(AllBut(kSRGBFileName));
    // The grey file opens without trouble, so this covers refusal because of the colour space, not
    // because of unreadable bytes. The outcome is the same as for a missing file.
    defs.WriteGray(kSRGBFileName);
    const ColourSettingsResult result = BuildColourSettings(FilesInFolder(defs.path()), DisplayProfile());
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.messages, QStringList{kFailedSRGB});
    EXPECT_TRUE(result.settings.fSRGBProfileFromFile.IsNull());
    EXPECT_TRUE(result.settings.fRGBWorkingSpace.IsRGB());
}

TEST(WorkingSpaces, MakeTransformNeedsBothProfiles)
{
    const IccProfile srgb = IccProfile::BuiltInSRGB();
    const IccProfile lab = IccProfile::BuiltInLab2();
    // An empty profile on either side gives an empty transform, which is how BuildColourSettings
    // can leave out what it has no profile for.
    EXPECT_TRUE(MakeTransform(IccProfile(), lab).IsNull());
    EXPECT_TRUE(MakeTransform(srgb, IccProfile()).IsNull());
    EXPECT_TRUE(MakeTransform(IccProfile(), IccProfile()).IsNull());
    EXPECT_FALSE(MakeTransform(srgb, lab).IsNull());
    EXPECT_FALSE(MakeTransform(lab, srgb).IsNull());
}

TEST(WorkingSpaces, MakeTransformGivesDoublesForEveryChannelCount)
{
    // Four-channel data must come out as four doubles, not five.
    const IccProfile cmyk = IccProfile::Adopt(cmsCreateInkLimitingDeviceLink(cmsSigCmykData, 300));
    ASSERT_FALSE(cmyk.IsNull());
    const IccTransform link = MakeTransform(cmyk, cmyk);
    ASSERT_FALSE(link.IsNull());
    EXPECT_EQ(T_CHANNELS(link.InputFormat()), 4u);
    // lcms2 writes a sample size of 8 bytes as 0, because the field has only three bits. Zero
    // together with the float flag therefore means double.
    EXPECT_EQ(T_BYTES(link.InputFormat()), 0u);
    EXPECT_EQ(T_FLOAT(link.InputFormat()), 1u);
    EXPECT_EQ(T_CHANNELS(link.OutputFormat()), 4u);
    cmsToneCurve* gamma = cmsBuildGamma(nullptr, 2.2);
    const IccProfile gray = IccProfile::Adopt(cmsCreateGrayProfile(cmsD50_xyY(), gamma));
    // lcms2 put its own copy of the curve into the profile, so the curve can go while `gray` is
    // still in use.
    cmsFreeToneCurve(gamma);
    const IccTransform toGray = MakeTransform(IccProfile::BuiltInLab2(), gray);
    ASSERT_FALSE(toGray.IsNull());
    // The other end of the range: a single channel has to come out as one double per pixel.
    EXPECT_EQ(toGray.OutputFormat(), static_cast<uint32_t>(TYPE_GRAY_DBL));
}
