// Profiles from outside are read in a Little CMS context that refuses any
// single allocation above a sane size: a small crafted profile cannot make
// the program ask for hundreds of megabytes while one of its tags is read.
#include "colour/DisplayProfile.h"
#include "colour/IccProfile.h"
#include "colour/LcmsContext.h"
#include "colour/PictureConversion.h"
#include "support/LogCapture.h"
#include "support/ProfileBytes.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <lcms2.h>

namespace {

cmsTagSignature Signature(const char* text)
{
    return cmsTagSignature(qFromBigEndian<quint32>(text));
}

// A multi-localised text ('mluc', ICC.1 10.15) whose header promises
// `records` records of 12 bytes but holds one: lcms2 makes room for all the
// records it was promised before it reads the first.
QByteArray TextPromising(quint32 records)
{
    QByteArray tag("mluc\0\0\0\0", 8);
    char number[4];
    qToBigEndian(records, number);
    tag.append(number, 4);
    qToBigEndian(quint32(12), number);
    tag.append(number, 4);
    tag += QByteArray("enUS\0\0\0\x08\0\0\0\x1c", 12);
    tag += QByteArray("\0B\0r\0a\0n", 8);
    return tag;
}

// lcms2's sRGB with crafted description and copyright texts, and the two
// tags that make the display test read the copyright text.
QByteArray CraftedProfile(quint32 records)
{
    cmsHPROFILE handle = cmsCreate_sRGBProfile();
    cmsWriteTag(handle, cmsSigProfileDescriptionTag, nullptr);
    cmsWriteTag(handle, cmsSigCopyrightTag, nullptr);
    const QByteArray text = TextPromising(records);
    cmsWriteRawTag(handle, cmsSigProfileDescriptionTag, text.constData(), cmsUInt32Number(text.size()));
    cmsWriteRawTag(handle, cmsSigCopyrightTag, text.constData(), cmsUInt32Number(text.size()));
    const char payload[4] = {};
    cmsWriteRawTag(handle, Signature("vcgt"), payload, sizeof payload);
    cmsWriteRawTag(handle, Signature("TCPt"), payload, sizeof payload);
    return ProfileBytes::Saved(handle);
}

int Refusals(const LogCapture& log)
{
    int count = 0;
    for (const LogCapture::Message& message : log.In(QStringLiteral("korveltarnix.colour")))
        count += message.text.contains(QLatin1String("refused")) ? 1 : 0;
    return count;
}

TEST(LcmsContext, AllocationsAboveTheCapAreRefusedOthersServed)
{
    const cmsContext context = OutsideProfileContext();
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(OutsideProfileContext(), context) << "one context for the run";
    const struct
    {
        const char* name;
        cmsUInt32Number records;
        bool served;
    } cases[] = {
        {"a few records", 4, true},
        {"just under the cap", cmsUInt32Number(kMaxLcmsAllocationBytes / 12 / 2), true},
        {"above the cap", cmsUInt32Number(kMaxLcmsAllocationBytes / 12 * 2), false},
        {"hundreds of megabytes", 0x02000000u, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        cmsMLU* mlu = cmsMLUalloc(context, c.records);
        EXPECT_EQ(mlu != nullptr, c.served);
        if (mlu)
            cmsMLUfree(mlu);
        EXPECT_EQ(Refusals(log), c.served ? 0 : 1);
    }
}

TEST(LcmsContext, ACraftedProfileFromOutsideIsReadWithoutTheHugeAllocation)
{
    // About 600 bytes that promise 400 MB of text records.
    const QByteArray crafted = CraftedProfile(0x02000000u);
    ASSERT_LT(crafted.size(), 4096);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("crafted.icc"));
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(crafted);
    }

    const struct
    {
        const char* name;
        IccProfile profile;
    } cases[] = {
        {"from memory (a photo's or the monitor's)", IccProfile::OpenMemory(crafted)},
        {"from a file", IccProfile::OpenFile(file)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.profile);
        LogCapture log;
        EXPECT_TRUE(c.profile.Description().isEmpty());
        const std::optional<DisplayProfileFlags> flags = TestForBrannowayDisplayProfile(c.profile, "Brannoway");
        ASSERT_TRUE(flags.has_value());
        EXPECT_FALSE(flags->isBrannoway);
        EXPECT_FALSE(flags->isVireloq);
        EXPECT_EQ(Refusals(log), 2) << "the description and the copyright text";
        // Its colour tags are sound: the profile still serves as a display.
        EXPECT_TRUE(c.profile.IsUsableAsRGBSpace());
    }

    // Embedded in a photo, it converts as lcms2's sRGB does.
    const IccProfile sRGB = IccProfile::BuiltInSRGB();
    QImage picture(4, 2, QImage::Format_RGB32);
    picture.fill(qRgb(200, 120, 40));
    QImage converted = picture;
    ConvertPictureToWorkingSpace(converted, crafted, sRGB);
    const QRgb pixel = converted.pixel(1, 1);
    EXPECT_NEAR(qRed(pixel), 200, 1);
    EXPECT_NEAR(qGreen(pixel), 120, 1);
    EXPECT_NEAR(qBlue(pixel), 40, 1);
}

TEST(LcmsContext, TheDisplayTestReadsTheCopyrightTextOnlyWhenTheTagsCouldPass)
{
    cmsHPROFILE handle = cmsCreate_sRGBProfile();
    cmsWriteTag(handle, cmsSigCopyrightTag, nullptr);
    const QByteArray text = TextPromising(0x02000000u);
    cmsWriteRawTag(handle, cmsSigCopyrightTag, text.constData(), cmsUInt32Number(text.size()));
    const IccProfile uncalibrated = IccProfile::OpenMemory(ProfileBytes::Saved(handle));
    ASSERT_TRUE(uncalibrated);
    LogCapture log;
    const std::optional<DisplayProfileFlags> flags = TestForBrannowayDisplayProfile(uncalibrated, "Brannoway");
    ASSERT_TRUE(flags.has_value());
    EXPECT_FALSE(flags->isBrannoway);
    EXPECT_EQ(Refusals(log), 0);
}

} // namespace
