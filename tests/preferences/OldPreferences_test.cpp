/*
 * Holds the old preferences file to its byte layout and to its rules for files that cannot be
 * read. FixtureFields pairs the bytes of each stored field with the change they make to the
 * properties; Fixture joins the first few into a file, and StartWithFixture gives the values that
 * reading it must yield. The first tests take such bytes through DecodePreferences and
 * EncodePreferences in memory, the later ones through OldPrefsOpen, OldPrefsWrite and
 * OldPrefsDelete in a temporary folder. Reads start from StartValues, so that a field left alone
 * can be told from one that was read.
 */
#include "foundation/Globals.h"
#include "foundation/PreferenceProperties.h"
#include "preferences/OldPreferences.h"

#include "support/FakeAppServices.h"
#include "support/Files.h"
#include "support/FileSizeLimit.h"
#include "support/NonRegularFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QFileDevice>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

using namespace OldPreferences;

namespace {

// The file is named after this with " Prefs" added, so FilePath and the expected folder entries
// below have to change along with it.
const QString kApp = QStringLiteral("KorvelTarnix");

std::string Text(const QString& s)
{
    return s.toStdString();
}

// Bytes as spaced pairs of hex digits, 0x00 0x0A as "00 0a", so that a failed comparison shows
// which byte differs, even for bytes that are no text.
std::string Hex(const QByteArray& b)
{
    return b.toHex(' ').toStdString();
}

// Compares field by field with EXPECT, so one run shows each field that differs. The tests lean on
// this function to notice a wrong value: a property added to PreferenceProperties has to be added
// here as well, or its loss goes unseen.
void ExpectSameValues(const PreferenceProperties& actual, const PreferenceProperties& expected,
                      const std::string& label = {})
{
    EXPECT_EQ(Text(actual.fMeasurementFilePath), Text(expected.fMeasurementFilePath)) << label;
    EXPECT_EQ(Text(actual.fLRFilePath), Text(expected.fLRFilePath)) << label;
    EXPECT_EQ(Text(actual.fACRFilePath), Text(expected.fACRFilePath)) << label;
    EXPECT_EQ(Text(actual.fPhocusFilePath), Text(expected.fPhocusFilePath)) << label;
    EXPECT_EQ(actual.fPresetType, expected.fPresetType) << label;
    EXPECT_EQ(actual.fCheckForUpdates, expected.fCheckForUpdates) << label;
    EXPECT_EQ(actual.fCheckForUpgrades, expected.fCheckForUpgrades) << label;
    EXPECT_EQ(Text(actual.fCheckAfter), Text(expected.fCheckAfter)) << label;
    EXPECT_EQ(actual.fSatMode, expected.fSatMode) << label;
    EXPECT_EQ(actual.fLinMode, expected.fLinMode) << label;
    EXPECT_EQ(actual.fIs24PatchVersion, expected.fIs24PatchVersion) << label;
    EXPECT_EQ(actual.fIs48PatchVersion, expected.fIs48PatchVersion) << label;
    EXPECT_EQ(actual.fIs48MiniVersion, expected.fIs48MiniVersion) << label;
    EXPECT_EQ(actual.fDSATargetTypeNag, expected.fDSATargetTypeNag) << label;
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Hex(actual.fOldPrefsReservedStrings[i]), Hex(expected.fOldPrefsReservedStrings[i]))
            << label << " reserved text " << i;
    EXPECT_EQ(actual.fOldPrefsReservedBoolean, expected.fOldPrefsReservedBoolean) << label;
}

// What start-up holds before the file is read: the constant defaults, and
// paths and reserved texts that differ from every value of the fixture, so
// that each field the fixture sets shows.
PreferenceProperties StartValues()
{
    // The switches and numbers keep their constructor defaults; only the paths and reserved texts
    // are replaced, as their defaults are empty and the fixture has empty ones too.
    PreferenceProperties v;
    v.fMeasurementFilePath = QStringLiteral("Linux:start:Support:KorvelTarnix Default Measurements.txt");
    v.fLRFilePath = QStringLiteral("Linux:start:LR:");
    v.fACRFilePath = QStringLiteral("Linux:start:ACR:");
    v.fPhocusFilePath = QStringLiteral("Linux:start:Phocus:");
    v.fOldPrefsReservedStrings = {"s0", "s1", "s2", "s3"};
    return v;
}

// One field of the hand-made record: its bytes as the file layout gives them,
// and the property value they stand for.
struct FixtureField
{
    // Includes the length byte where the field is a text, so the sizes can be added up to find
    // where a field ends.
    QByteArray bytes;
    std::function<void(PreferenceProperties&)> apply;
};

// Takes plain integers so that bytes above 0x7F can be written without a cast. Only the low eight
// bits of each are kept.
QByteArray Raw(std::initializer_list<int> bytes)
{
    QByteArray out;
    for (int b : bytes)
        out.append(char(b));
    return out;
}

// The length is given by hand and not worked out from the text, so the fixture does not share a
// mistake with the code it checks. The text ends at its first zero byte; a field that holds one is
// written with Raw instead.
QByteArray Counted(int length, const char* text)
{
    return Raw({length}) + QByteArray(text);
}

// Fields 2 to 19 in file order, every value unlike the start values.
std::vector<FixtureField> FixtureFields()
{
    // The order is part of the file layout, and the tests below count on the positions: 1 is the
    // Lightroom path, 7 the preset kind, 9 the check-after text, 13 the first of the last five
    // switches. A field put in between shifts the field counts and indexes they use.
    return {
        {Counted(22, "Linux:Support:Meas.txt"),
         [](auto& v) { v.fMeasurementFilePath = QStringLiteral("Linux:Support:Meas.txt"); }},
        {Counted(9, "Linux:LR:"), [](auto& v) { v.fLRFilePath = QStringLiteral("Linux:LR:"); }},
        {Raw({0}), [](auto& v) { v.fACRFilePath = QString(); }},
        {Counted(1, "a"), [](auto& v) { v.fOldPrefsReservedStrings[0] = "a"; }},
        {Raw({0}), [](auto& v) { v.fOldPrefsReservedStrings[1] = QByteArray(); }},
        {Counted(2, "bc"), [](auto& v) { v.fOldPrefsReservedStrings[2] = "bc"; }},
        // Not UTF-8: a reserved text comes back byte for byte all the same.
        {Raw({2, 0xFF, 0x00}), [](auto& v) { v.fOldPrefsReservedStrings[3] = Raw({0xFF, 0x00}); }},
        {Raw({0x00, 0x02}), [](auto& v) { v.fPresetType = 2; }},
        {Raw({0}),
         [](auto& v) {
             // One stored byte sets both switches, so 18 entries cover 19 property changes.
             v.fCheckForUpdates = false;
             v.fCheckForUpgrades = false;
         }},
        {Counted(8, "20240131"), [](auto& v) { v.fCheckAfter = QStringLiteral("20240131"); }},
        {Raw({0x00, 0x01}), [](auto& v) { v.fSatMode = 1; }},
        // 258: the high byte comes first.
        {Raw({0x01, 0x02}), [](auto& v) { v.fLinMode = 258; }},
        {Counted(11, "Linux:Ph:\xC3\xA9"), [](auto& v) { v.fPhocusFilePath = QStringLiteral("Linux:Ph:\u00E9"); }},
        {Raw({1}), [](auto& v) { v.fIs24PatchVersion = true; }},
        {Raw({1}), [](auto& v) { v.fOldPrefsReservedBoolean = true; }},
        {Raw({0}), [](auto& v) { v.fDSATargetTypeNag = false; }},
        {Raw({0}), [](auto& v) { v.fIs48PatchVersion = false; }},
        {Raw({1}), [](auto& v) { v.fIs48MiniVersion = true; }},
    };
}

// The version and the first `fieldCount` fields of the fixture.
QByteArray Fixture(int version, size_t fieldCount)
{
    // The version goes first as two bytes, high byte first: 10 becomes 00 0A and 256 becomes 01
    // 00. The field count must not exceed the 18 entries, and it need not suit the version, which
    // lets a test build a file that is cut short.
    const std::vector<FixtureField> fields = FixtureFields();
    QByteArray out = Raw({version >> 8, version & 0xFF});
    for (size_t i = 0; i < fieldCount; ++i)
        out += fields[i].bytes;
    return out;
}

QByteArray FullFixture()
{
    return Fixture(10, FixtureFields().size());
}

// The start values with the first `fieldCount` fixture fields applied.
PreferenceProperties StartWithFixture(size_t fieldCount)
{
    // The counterpart of Fixture: the same count gives the values a reader must hold after those
    // bytes, with the later fields still at their start values.
    PreferenceProperties v = StartValues();
    const std::vector<FixtureField> fields = FixtureFields();
    for (size_t i = 0; i < fieldCount; ++i)
        fields[i].apply(v);
    return v;
}

// These defaults also decide what an older or shorter file yields, since a field it lacks is left
// as it was before the read.
TEST(OldPreferences, DefaultsAreTheFirstStartValues)
{
    const PreferenceProperties v;
    EXPECT_EQ(v.fPresetType, 0);
    EXPECT_TRUE(v.fCheckForUpdates);
    EXPECT_TRUE(v.fCheckForUpgrades);
    // Eight characters, as long as a date such as 20240131, which is why a default record counts
    // eight bytes for this text.
    EXPECT_EQ(v.fCheckAfter, QStringLiteral("XXXXXXXX"));
    EXPECT_EQ(v.fSatMode, 0);
    EXPECT_EQ(v.fLinMode, 1);
    EXPECT_FALSE(v.fIs24PatchVersion);
    EXPECT_TRUE(v.fIs48PatchVersion);
    EXPECT_FALSE(v.fIs48MiniVersion);
    EXPECT_TRUE(v.fDSATargetTypeNag);
    for (const QByteArray& reserved : v.fOldPrefsReservedStrings)
        EXPECT_TRUE(reserved.isEmpty());
    EXPECT_FALSE(v.fOldPrefsReservedBoolean);
    EXPECT_TRUE(v.fMeasurementFilePath.isEmpty());
}

TEST(OldPreferences, KnownRecordReadsAndWritesByteForByte)
{
    const QByteArray fixture = FullFixture();
    // 23 fixed bytes and the nine strings: 22 + 9 + 0 + 1 + 0 + 2 + 2 + 8 + 11.
    ASSERT_EQ(fixture.size(), 23 + 55);

    // Starts from values unlike the fixture, so a field the reader skips cannot pass by already
    // being right.
    PreferenceProperties read = StartValues();
    QString error;
    ASSERT_TRUE(DecodePreferences(fixture, read, &error)) << Text(error);
    EXPECT_TRUE(error.isEmpty());
    ExpectSameValues(read, StartWithFixture(18));

    const QByteArray written = EncodePreferences(read, &error);
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(Hex(written), Hex(fixture));
}

TEST(OldPreferences, RoundTripKeepsEveryField)
{
    // 255 bytes is the most one length byte can announce, so these texts sit right on the limit.
    const QString ascii255(255, QLatin1Char('p'));
    // 127 two-byte characters and one more byte: 255 bytes in UTF-8.
    const QString utf8x255 = QString(127, QChar(0x00E9)) + QLatin1Char('a');

    PreferenceProperties longest;
    longest.fMeasurementFilePath = ascii255;
    longest.fLRFilePath = utf8x255;
    longest.fACRFilePath = ascii255;
    longest.fPhocusFilePath = utf8x255;
    // This text is stored as Latin-1, one byte a character. In UTF-8 the same 255 characters would
    // take 510 bytes and be refused.
    longest.fCheckAfter = QString(255, QChar(0x00FF));
    // Reserved texts are raw bytes: zeros do not end them, and 0xFE, which UTF-8 does not use, has
    // to come back unchanged.
    longest.fOldPrefsReservedStrings = {QByteArray(255, 'r'), QByteArray(255, '\0'), QByteArray(255, '\xFE'),
                                        QByteArray(255, 'z')};

    PreferenceProperties foreign;
    foreign.fMeasurementFilePath = QStringLiteral("Linux:home:J\u00F6rg:Messungen:Stra\u00DFe.txt");
    foreign.fLRFilePath = QStringLiteral("Linux:home:\u65E5\u672C:\U0001F4F7 Presets:");
    foreign.fACRFilePath = QStringLiteral("Linux:tmp:a/b:");
    foreign.fPhocusFilePath = QStringLiteral("Linux:\u0391\u03B8\u03AE\u03BD\u03B1:");

    PreferenceProperties flipped;
    flipped.fPresetType = 2;
    flipped.fCheckForUpdates = false;
    flipped.fCheckForUpgrades = false;
    flipped.fCheckAfter = QStringLiteral("20991231");
    flipped.fSatMode = 2;
    flipped.fLinMode = 0;
    flipped.fIs24PatchVersion = true;
    flipped.fIs48PatchVersion = false;
    flipped.fIs48MiniVersion = true;
    flipped.fDSATargetTypeNag = false;
    flipped.fOldPrefsReservedBoolean = true;

    PreferenceProperties extremes;
    extremes.fPresetType = 65535;
    // Stored as 01 00, so a reader that drops the high byte or swaps the two would give 0 or 1.
    extremes.fSatMode = 256;
    extremes.fLinMode = 65534;
    extremes.fCheckAfter = QString();

    const struct
    {
        const char* name;
        PreferenceProperties values;
    } cases[] = {
        {"defaults", PreferenceProperties()},
        {"longest texts", longest},
        {"non-ASCII paths", foreign},
        {"every switch the other way", flipped},
        {"largest integers", extremes},
    };
    for (const auto& c : cases) {
        QString error;
        const QByteArray bytes = EncodePreferences(c.values, &error);
        ASSERT_FALSE(bytes.isEmpty()) << c.name << ": " << Text(error);
        // Read into start values rather than defaults; otherwise the first case would hold even if
        // nothing were read.
        PreferenceProperties read = StartValues();
        ASSERT_TRUE(DecodePreferences(bytes, read, &error)) << c.name << ": " << Text(error);
        ExpectSameValues(read, c.values, c.name);
        // The error argument may be left out, as it is here. Equal bytes the second time show that
        // reading lost nothing the record holds.
        EXPECT_EQ(Hex(EncodePreferences(read)), Hex(bytes)) << c.name;
    }
}

TEST(OldPreferences, StringsCarryOneLengthByte)
{
    PreferenceProperties v;
    v.fMeasurementFilePath = QString(255, QLatin1Char('a'));
    v.fLRFilePath = QString();
    const QByteArray bytes = EncodePreferences(v);
    // The version takes bytes 0 and 1, the length byte is 2 and the text fills 3 to 257, so the
    // next two length bytes are 258 and 259. The size is asserted first because the lines below
    // index that far.
    ASSERT_GT(bytes.size(), 259);
    EXPECT_EQ(quint8(bytes[0]), 0x00);
    EXPECT_EQ(quint8(bytes[1]), 0x0A);
    EXPECT_EQ(quint8(bytes[2]), 255);
    EXPECT_EQ(bytes.mid(3, 255), QByteArray(255, 'a'));
    // The empty Lightroom path is the single byte 0, and the Camera Raw path follows at once.
    EXPECT_EQ(quint8(bytes[258]), 0);
    EXPECT_EQ(quint8(bytes[259]), 0);
}

TEST(OldPreferences, DefaultRecordIs31BytesAndThePaths)
{
    PreferenceProperties v;
    v.fMeasurementFilePath = QStringLiteral("abc");
    v.fLRFilePath = QStringLiteral("abcde");
    v.fACRFilePath = QStringLiteral("abcdefg");
    v.fPhocusFilePath = QStringLiteral("abcdefghijk");
    // The 31 are the version (2), nine length bytes (9), three integers (6), six switches (6) and
    // the eight characters of the default check-after text.
    EXPECT_EQ(EncodePreferences(v).size(), 31 + 3 + 5 + 7 + 11);
}

TEST(OldPreferences, ValuesTheFormatCannotHoldAreRefusedNotShortened)
{
    const QString bytes256(256, QLatin1Char('q'));
    // 128 characters, but 256 bytes in UTF-8: the limit counts bytes.
    const QString twoByte256(128, QChar(0x00E9));
    // Each case spoils one value of an otherwise sound set, so a refusal can only come from that
    // value. The texts are one byte past the limit of 255, save for the euro sign, which Latin-1
    // lacks; the integers fall outside 0 to 65535.
    const struct
    {
        const char* name;
        std::function<void(PreferenceProperties&)> spoil;
    } cases[] = {
        {"measurement path", [&](auto& v) { v.fMeasurementFilePath = bytes256; }},
        {"Lightroom path", [&](auto& v) { v.fLRFilePath = twoByte256; }},
        {"Camera Raw path", [&](auto& v) { v.fACRFilePath = bytes256; }},
        {"Phocus path", [&](auto& v) { v.fPhocusFilePath = twoByte256; }},
        {"reserved text", [&](auto& v) { v.fOldPrefsReservedStrings[2] = QByteArray(256, 'x'); }},
        {"check-after too long", [&](auto& v) { v.fCheckAfter = bytes256; }},
        {"check-after beyond Latin-1", [&](auto& v) { v.fCheckAfter = QStringLiteral("2024\u20AC131"); }},
        {"negative preset kind", [&](auto& v) { v.fPresetType = -1; }},
        {"correction style past 16 bits", [&](auto& v) { v.fSatMode = 65536; }},
        {"linearisation past 16 bits", [&](auto& v) { v.fLinMode = 70000; }},
    };
    for (const auto& c : cases) {
        PreferenceProperties v;
        c.spoil(v);
        QString error;
        // A refusal is an empty array together with a message. The two cannot be mixed up with a
        // record, which has at least its version bytes.
        EXPECT_TRUE(EncodePreferences(v, &error).isEmpty()) << c.name;
        EXPECT_FALSE(error.isEmpty()) << c.name;
    }
}

TEST(OldPreferences, VersionDecidesWhichFieldsAreRead)
{
    // How many of fields 2 to 19 a file of each version holds.
    const struct
    {
        int version;
        size_t fieldCount;
    } cases[] = {{0, 1}, {1, 1}, {2, 2}, {3, 8}, {4, 10}, {5, 12},
                 {6, 13}, {7, 14}, {8, 15}, {9, 16}, {10, 18}};
    for (const auto& c : cases) {
        const std::string label = "version " + std::to_string(c.version);
        PreferenceProperties read = StartValues();
        QString error;
        ASSERT_TRUE(DecodePreferences(Fixture(c.version, c.fieldCount), read, &error)) << label << Text(error);
        ExpectSameValues(read, StartWithFixture(c.fieldCount), label);
    }

    // The cases the two launch-check switches and the chart flags turn on.
    PreferenceProperties v3 = StartValues();
    ASSERT_TRUE(DecodePreferences(Fixture(3, 8), v3));
    // The byte for both switches is entry 8, the first one a version 3 file lacks, so they stay at
    // their default of true although the fixture would turn them off.
    EXPECT_TRUE(v3.fCheckForUpdates);
    EXPECT_TRUE(v3.fCheckForUpgrades);
    EXPECT_EQ(v3.fPresetType, 2);

    PreferenceProperties v4 = StartValues();
    ASSERT_TRUE(DecodePreferences(Fixture(4, 10), v4));
    EXPECT_FALSE(v4.fCheckForUpdates);
    EXPECT_FALSE(v4.fCheckForUpgrades);

    PreferenceProperties v9 = StartValues();
    ASSERT_TRUE(DecodePreferences(Fixture(9, 16), v9));
    EXPECT_FALSE(v9.fDSATargetTypeNag);
    // The last two entries are absent from version 9. The fixture has the opposite of both
    // defaults, so reading them by mistake would show.
    EXPECT_TRUE(v9.fIs48PatchVersion);
    EXPECT_FALSE(v9.fIs48MiniVersion);
}

TEST(OldPreferences, NewerVersionIsNotRead)
{
    // 256 has a low byte of 0 and 0xFFFF is -1 as a signed number; a reader that looked at one
    // byte, or took the version as signed, would accept them as old.
    for (int version : {11, 12, 256, 0xFFFF}) {
        PreferenceProperties read = StartValues();
        QString error;
        EXPECT_FALSE(DecodePreferences(Fixture(version, 18), read, &error)) << version;
        EXPECT_FALSE(error.isEmpty()) << version;
        // A newer file leaves the values untouched, unlike a truncated one of a known version,
        // whose whole fields are taken.
        ExpectSameValues(read, StartValues(), "version " + std::to_string(version));
    }
}

// The fixture of `version` with field `index` (from 0, as FixtureFields
// lists them) stored as `bytes`.
QByteArray FixtureWith(int version, size_t index, const QByteArray& bytes)
{
    // The later fields stay in place behind the changed one, so `bytes` can be longer or shorter
    // than what it replaces. The index must be below 18.
    std::vector<FixtureField> fields = FixtureFields();
    fields[index].bytes = bytes;
    QByteArray out = Raw({version >> 8, version & 0xFF});
    for (const FixtureField& f : fields)
        out += f.bytes;
    return out;
}

// Noise that begins with the format number `version`.
QByteArray Noise(qsizetype size, int version)
{
    // The size must be at least 2, as the first two bytes are overwritten with the version.
    QByteArray bytes = TestFiles::Noise(size);
    bytes[0] = char(version >> 8);
    bytes[1] = char(version & 0xFF);
    return bytes;
}

TEST(OldPreferences, OnlyAWellFormedFileOfALaterFormatIsCalledNewer)
{
    // A large version number alone does not make a file newer: the known 18 fields must also read
    // as well formed, and more may follow them. Otherwise the file counts as damaged. Each of the
    // last five cases breaks one rule under version 11.
    const struct
    {
        const char* name;
        QByteArray bytes;
        bool newer;
    } cases[] = {
        {"the fields of format 10 under format 11", Fixture(11, 18), true},
        {"and fields added after them", Fixture(0xFFFF, 18) + Counted(5, "added") + Raw({1, 0, 7}), true},
        {"bytes that begin with a large format number", Noise(4000, 3451), false},
        {"cut short", Fixture(11, 17), false},
        {"a switch neither 0 nor 1", FixtureWith(11, 13, Raw({7})), false},
        {"a check-after date of other characters", FixtureWith(11, 9, Counted(8, "2024-1-1")), false},
        {"a check-after date of another length", FixtureWith(11, 9, Counted(6, "202401")), false},
        {"a path that is not UTF-8", FixtureWith(11, 1, Raw({2, 0xC3, 0x28})), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PreferenceProperties read = StartValues();
        QString error;
        EXPECT_FALSE(DecodePreferences(c.bytes, read, &error));
        ExpectSameValues(read, StartValues(), c.name);
        // Joined high byte first, as Fixture writes it; the casts keep a byte above 0x7F from
        // turning negative. The number is needed for the format named in the message.
        const int version = (quint8(c.bytes[0]) << 8) | quint8(c.bytes[1]);
        if (c.newer) {
            EXPECT_TRUE(error.contains(QStringLiteral("written by a newer version"))) << Text(error);
            EXPECT_TRUE(error.contains(QStringLiteral("(format %1;").arg(version))) << Text(error);
        } else {
            EXPECT_FALSE(error.contains(QStringLiteral("newer"))) << Text(error);
            EXPECT_TRUE(error.contains(QStringLiteral("damaged"))) << Text(error);
        }
    }
}

TEST(OldPreferences, AnyBooleanByteButZeroIsTrue)
{
    // The last byte of the record is the "Velvra 48" switch.
    for (int stored : {0x02, 0x80, 0xFF}) {
        QByteArray bytes = FullFixture();
        bytes[bytes.size() - 1] = char(stored);
        PreferenceProperties read = StartValues();
        ASSERT_TRUE(DecodePreferences(bytes, read)) << stored;
        EXPECT_TRUE(read.fIs48MiniVersion) << stored;
        // Written back as the one True byte.
        EXPECT_EQ(Hex(EncodePreferences(read)), Hex(FullFixture())) << stored;
    }
}

TEST(OldPreferences, BytesAfterTheLastFieldAreIgnored)
{
    // The last field ends at byte 78, so the eight bytes behind it are left over, and the read
    // still counts as a success.
    PreferenceProperties read = StartValues();
    EXPECT_TRUE(DecodePreferences(FullFixture() + QByteArray("trailing"), read));
    ExpectSameValues(read, StartWithFixture(18));
}

TEST(OldPreferences, TruncatedFileKeepsWhatWasReadWhole)
{
    const QByteArray full = FullFixture();
    const std::vector<FixtureField> fields = FixtureFields();
    // Tries each length from 0 to 77; at 78 the record is complete. The first path ends at byte
    // 25, so a length of 24 yields no field and 25 yields one.
    for (qsizetype length = 0; length < full.size(); ++length) {
        // Fields that end within the first `length` bytes are read; the rest keep their start values.
        size_t whole = 0;
        qsizetype end = 2;
        // A field counts only if its last byte lies within the length. A text whose length byte is
        // there but whose characters are cut off therefore keeps its start value.
        while (whole < fields.size() && end + fields[whole].bytes.size() <= length)
            end += fields[whole++].bytes.size();
        if (length < 2)
            whole = 0;

        const std::string label = "length " + std::to_string(length);
        PreferenceProperties read = StartValues();
        QString error;
        // The read fails, yet the fields already read stay in the values. OldPrefsOpen builds on
        // this when it writes a sound file after a truncated one.
        EXPECT_FALSE(DecodePreferences(full.left(length), read, &error)) << label;
        EXPECT_FALSE(error.isEmpty()) << label;
        ExpectSameValues(read, StartWithFixture(whole), label);
    }
}

TEST(OldPreferences, RandomBytesNeverBreakTheReader)
{
    // A fixed seed gives the same bytes again with the same standard library, so the round named
    // in a failure can be repeated.
    std::mt19937 random(20240131u);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> length(0, 400);
    std::uniform_int_distribution<int> version(0, 10);
    for (int round = 0; round < 2000; ++round) {
        QByteArray bytes(length(random), '\0');
        for (char& b : bytes)
            b = char(byte(random));
        // Half the cases carry a version this build reads, so they get past the first test.
        if (round % 2 == 0 && bytes.size() >= 2) {
            bytes[0] = 0;
            bytes[1] = char(version(random));
        }
        const std::string label = "round " + std::to_string(round);
        PreferenceProperties read = StartValues();
        QString error;
        const bool ok = DecodePreferences(bytes, read, &error);
        // Failing is allowed here, but not without a message.
        EXPECT_TRUE(ok || !error.isEmpty()) << label;
        if (!ok)
            continue;
        // What the reader took in, the writer gives back, unless a damaged text
        // grew past the format's limit when it was read as UTF-8.
        const QByteArray rewritten = EncodePreferences(read, &error);
        if (rewritten.isEmpty()) {
            EXPECT_FALSE(error.isEmpty()) << label;
            continue;
        }
        PreferenceProperties again = StartValues();
        // The rewritten record holds the full set of fields, even when the bytes came from an
        // older version, so the second read must match the first in each of them.
        ASSERT_TRUE(DecodePreferences(rewritten, again)) << label;
        ExpectSameValues(again, read, label);
    }
}

// The file operations, on a temporary preferences folder.
class OldPreferencesFile : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(fDir.isValid()); }

    QString Folder() const { return fDir.path(); }
    QString FilePath() const { return fDir.filePath(QStringLiteral("KorvelTarnix Prefs")); }

    // Truncating keeps the tail of a longer file from an earlier round out of a shorter one. The
    // file is closed on return, so the bytes are in place before the code under test opens it.
    void Store(const QByteArray& bytes) const
    {
        QFile f(FilePath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }

    // Gives an empty array both for an empty file and for one that cannot be opened; tests that
    // care about the difference ask for the file's existence instead.
    QByteArray Stored() const
    {
        QFile f(FilePath());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return f.readAll();
    }

    // Hidden and system entries are included so that a temporary file left behind, or a link that
    // leads nowhere, shows up in the comparison.
    QStringList Entries() const
    {
        return QDir(Folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

    QTemporaryDir fDir;
};

TEST_F(OldPreferencesFile, PathNamesTheFileAfterTheApplication)
{
    // The path uses colons between its parts and starts with the volume name; turning it back into
    // a native path must lead to the same file.
    const QString path = OldPrefsFileAbsolutePath(Folder(), kApp);
    EXPECT_TRUE(path.startsWith(QStringLiteral("Linux:"))) << Text(path);
    EXPECT_TRUE(path.endsWith(QStringLiteral(":KorvelTarnix Prefs"))) << Text(path);
    EXPECT_EQ(Text(Globals::FolderItemFromAbsolutePath(path)), Text(FilePath()));
}

TEST_F(OldPreferencesFile, NoFolderIsReportedAtThePath)
{
    // Has to exist before the call, as it records the errors that the code reports.
    FakeAppServices services;
    EXPECT_TRUE(OldPrefsFileAbsolutePath(QString(), kApp).isEmpty());
    ASSERT_EQ(services.handled.size(), 1u);
    EXPECT_EQ(services.handled[0].module, 112);
    EXPECT_EQ(services.handled[0].location, 21);
    EXPECT_TRUE(services.handled[0].quit);
}

TEST_F(OldPreferencesFile, WriteStoresTheRecord)
{
    EXPECT_FALSE(IsOldPrefsFileExists(Folder(), kApp));
    QString error;
    ASSERT_TRUE(OldPrefsWrite(Folder(), kApp, StartWithFixture(18), &error)) << Text(error);
    EXPECT_TRUE(IsOldPrefsFileExists(Folder(), kApp));
    // The values come from the hand-made record, so the file can be compared with bytes the
    // encoder had no part in.
    EXPECT_EQ(Hex(Stored()), Hex(FullFixture()));
}

TEST_F(OldPreferencesFile, TwoWritesLeaveOneFileWithTheSecondValues)
{
    PreferenceProperties first;
    first.fLRFilePath = QStringLiteral("Linux:first:");
    PreferenceProperties second;
    second.fLRFilePath = QStringLiteral("Linux:second:");
    ASSERT_TRUE(OldPrefsWrite(Folder(), kApp, first));
    ASSERT_TRUE(OldPrefsWrite(Folder(), kApp, second));
    // No temporary file may remain, and no copy either: a sound file is replaced without being
    // kept aside.
    EXPECT_EQ(Entries(), QStringList{QStringLiteral("KorvelTarnix Prefs")});
    PreferenceProperties read;
    ASSERT_TRUE(DecodePreferences(Stored(), read));
    EXPECT_EQ(read.fLRFilePath, QStringLiteral("Linux:second:"));
}

TEST_F(OldPreferencesFile, RefusedWriteLeavesTheOldFile)
{
    Store(FullFixture());
    PreferenceProperties tooLong;
    // 300 bytes do not fit one length byte, so there is no record to write and the stored file
    // must stay as it was.
    tooLong.fACRFilePath = QString(300, QLatin1Char('x'));
    QString error;
    EXPECT_FALSE(OldPrefsWrite(Folder(), kApp, tooLong, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(Hex(Stored()), Hex(FullFixture()));
    EXPECT_EQ(Entries(), QStringList{QStringLiteral("KorvelTarnix Prefs")});
}

TEST_F(OldPreferencesFile, UnwritableFolderLeavesTheOldFile)
{
    Store(FullFixture());
    // Only the folder loses its write permission, not the file in it. The write must still fail,
    // as it has to create a new file beside the old one.
    QFile::setPermissions(Folder(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    {
        // Root can write in spite of the permissions, so the test first tries to make a file. If
        // that works, the probe is removed and the permissions are put back before skipping.
        QFile probe(fDir.filePath(QStringLiteral("probe")));
        if (probe.open(QIODevice::WriteOnly)) {
            probe.close();
            probe.remove();
            QFile::setPermissions(Folder(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            GTEST_SKIP() << "permissions do not bind this user (running as root)";
        }
    }
    QString error;
    const bool written = OldPrefsWrite(Folder(), kApp, PreferenceProperties(), &error);
    // Put back before the checks, so that the temporary folder can be emptied when the test ends,
    // even after a failure.
    QFile::setPermissions(Folder(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_FALSE(written);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(Hex(Stored()), Hex(FullFixture()));
}

TEST_F(OldPreferencesFile, FolderInThePlaceOfTheFileFailsTheWrite)
{
    ASSERT_TRUE(QDir(Folder()).mkdir(QStringLiteral("KorvelTarnix Prefs")));
    QString error;
    EXPECT_FALSE(OldPrefsWrite(Folder(), kApp, PreferenceProperties(), &error));
    EXPECT_FALSE(error.isEmpty());
    // The folder must neither be removed to make room for the file nor gain a temporary file
    // beside it.
    EXPECT_TRUE(QFileInfo(FilePath()).isDir());
    EXPECT_EQ(Entries(), QStringList{QStringLiteral("KorvelTarnix Prefs")});
}

TEST_F(OldPreferencesFile, FolderThatHasGoneIsAnUnexpectedError)
{
    FakeAppServices services;
    const QString gone = fDir.filePath(QStringLiteral("gone"));
    QString error;

    EXPECT_FALSE(OldPrefsWrite(gone, kApp, PreferenceProperties(), &error));
    EXPECT_FALSE(error.isEmpty());
    ASSERT_EQ(services.handled.size(), 1u);
    EXPECT_EQ(services.handled[0].module, 112);
    // The location tells the calls apart: 24 for a write and 20 for a delete, both in a folder
    // that is gone, against 21 for a path asked for without a folder.
    EXPECT_EQ(services.handled[0].location, 24);

    EXPECT_FALSE(OldPrefsDelete(gone, kApp, &error));
    ASSERT_EQ(services.handled.size(), 2u);
    EXPECT_EQ(services.handled[1].location, 20);

    EXPECT_FALSE(IsOldPrefsFileExists(gone, kApp));
    PreferenceProperties values = StartValues();
    EXPECT_FALSE(OldPrefsOpen(gone, kApp, false, values, &error));
    // Still two: opening in a missing folder fails through its return value and message, without a
    // further report.
    EXPECT_EQ(services.handled.size(), 2u);
    ExpectSameValues(values, StartValues());

    // Nothing lands beside the missing folder either.
    EXPECT_TRUE(Entries().isEmpty()) << Text(Entries().join(QLatin1Char(',')));
}

TEST_F(OldPreferencesFile, DeleteRemovesTheFile)
{
    Store(FullFixture());
    QString error;
    EXPECT_TRUE(OldPrefsDelete(Folder(), kApp, &error)) << Text(error);
    EXPECT_FALSE(QFileInfo::exists(FilePath()));
    // Deleting a file that is already gone counts as success; only a missing folder makes the
    // delete fail.
    EXPECT_TRUE(OldPrefsDelete(Folder(), kApp, &error)) << Text(error);
}

TEST_F(OldPreferencesFile, OpenReadsASoundFileAndLeavesIt)
{
    for (const auto& [version, fieldCount] : {std::pair{9, size_t(16)}, std::pair{10, size_t(18)}}) {
        const QByteArray stored = Fixture(version, fieldCount);
        Store(stored);
        PreferenceProperties values = StartValues();
        QString error;
        EXPECT_TRUE(OldPrefsOpen(Folder(), kApp, false, values, &error)) << Text(error);
        ExpectSameValues(values, StartWithFixture(fieldCount), "version " + std::to_string(version));
        // A version 9 file is read but not brought up to version 10, so its bytes have to be the
        // same afterwards.
        EXPECT_EQ(Hex(Stored()), Hex(stored)) << version;
    }
}

TEST_F(OldPreferencesFile, OpenReplacesWhatItCannotRead)
{
    const QByteArray truncated = FullFixture().left(30);
    // The fields that lie whole within those 30 bytes.
    size_t wholeInTruncated = 0;
    {
        qsizetype end = 2;
        for (const FixtureField& f : FixtureFields()) {
            if (end + f.bytes.size() > 30)
                break;
            end += f.bytes.size();
            ++wholeInTruncated;
        }
    }
    const struct
    {
        const char* name;
        QByteArray stored;
        PreferenceProperties expected;
    } cases[] = {
        {"empty file", QByteArray(), StartValues()},
        {"one byte", Raw({0}), StartValues()},
        {"newer version", Fixture(11, 18), StartValues()},
        {"truncated", truncated, StartWithFixture(wholeInTruncated)},
    };
    for (const auto& c : cases) {
        Store(c.stored);
        PreferenceProperties values = StartValues();
        QString error;
        // The result is false although a sound file has been written in its place: it tells the
        // caller that the stored settings could not be fully read.
        EXPECT_FALSE(OldPrefsOpen(Folder(), kApp, false, values, &error)) << c.name;
        EXPECT_FALSE(error.isEmpty()) << c.name;
        ExpectSameValues(values, c.expected, c.name);
        // A sound file of the values in memory now stands in its place.
        EXPECT_EQ(Hex(Stored()), Hex(EncodePreferences(c.expected))) << c.name;
    }
}

TEST_F(OldPreferencesFile, OpenWithoutAFileWritesOne)
{
    PreferenceProperties values = StartValues();
    QString error;
    // A missing file is no error, unlike a damaged one: the values in memory are simply written
    // out.
    EXPECT_TRUE(OldPrefsOpen(Folder(), kApp, false, values, &error)) << Text(error);
    ExpectSameValues(values, StartValues());
    EXPECT_EQ(Hex(Stored()), Hex(EncodePreferences(StartValues())));
}

TEST_F(OldPreferencesFile, OpenWithShiftDeletesAndReadsNothing)
{
    Store(FullFixture());
    PreferenceProperties values = StartValues();
    QString error;
    // The third argument says that Shift was held. The file is deleted and none is written in its
    // place, while the values in memory stay.
    EXPECT_TRUE(OldPrefsOpen(Folder(), kApp, true, values, &error)) << Text(error);
    EXPECT_FALSE(QFileInfo::exists(FilePath()));
    ExpectSameValues(values, StartValues());
}

TEST_F(OldPreferencesFile, OpenOfAFolderInThePlaceOfTheFileReports)
{
    ASSERT_TRUE(QDir(Folder()).mkdir(QStringLiteral("KorvelTarnix Prefs")));
    PreferenceProperties values = StartValues();
    QString error;
    EXPECT_FALSE(OldPrefsOpen(Folder(), kApp, false, values, &error));
    EXPECT_FALSE(error.isEmpty());
    ExpectSameValues(values, StartValues());
    EXPECT_TRUE(QFileInfo(FilePath()).isDir());
}

TEST_F(OldPreferencesFile, AfterOpenAnyFileReadsBack)
{
    std::mt19937 random(7u);
    std::uniform_int_distribution<int> byte(0, 255);
    // Short enough that no damaged text can outgrow 255 bytes when read as UTF-8.
    std::uniform_int_distribution<int> length(0, 80);
    for (int round = 0; round < 200; ++round) {
        QByteArray bytes(length(random), '\0');
        for (char& b : bytes)
            b = char(byte(random));
        if (round % 2 == 0 && bytes.size() >= 2) {
            bytes[0] = 0;
            // Even rounds with two bytes or more get a version from 0 to 10. As 2 and 11 share no
            // factor, the 100 even rounds come past each of them.
            bytes[1] = char(round % 11);
        }
        Store(bytes);
        PreferenceProperties values = StartValues();
        // The result is not looked at, since most noise is damaged; what counts is that the file
        // left behind can be read.
        OldPrefsOpen(Folder(), kApp, false, values);
        PreferenceProperties check = StartValues();
        EXPECT_TRUE(DecodePreferences(Stored(), check)) << "round " << round;
        // Each damaged file is kept beside it; a run of hundreds of different
        // ones is not what this is about.
        for (const QString& entry : Entries())
            if (entry.contains(QLatin1String(".damaged")))
                QFile::remove(QDir(Folder()).filePath(entry));
    }
}

// The file is about a hundred bytes: it fits Qt's write buffer whole, so the
// write that fails is the one made just before the rename.
TEST_F(OldPreferencesFile, AFullDiskLeavesTheOldFileAndSaysWhichFile)
{
    Store(FullFixture());
    PreferenceProperties changed = StartWithFixture(18);
    changed.fLRFilePath = QStringLiteral("Linux:home:ann:presets:");
    // Starts as true, so that only the call itself can make the check below pass.
    bool written = true;
    QString error;
    {
        // The changed record takes 92 bytes, well past the 20 allowed. The limit is held in a
        // block of its own so that it ends before the checks.
        FileSizeLimit limit(20);
        if (!limit.IsActive())
            GTEST_SKIP() << "cannot limit the file size";
        written = OldPrefsWrite(Folder(), kApp, changed, &error);
    }
    EXPECT_FALSE(written);
    EXPECT_TRUE(error.contains(QStringLiteral("KorvelTarnix Prefs"))) << Text(error);
    EXPECT_EQ(Hex(Stored()), Hex(FullFixture()));
    EXPECT_EQ(Entries(), QStringList{QStringLiteral("KorvelTarnix Prefs")});
}

TEST_F(OldPreferencesFile, AWriteThatChangesNothingLeavesTheFileAlone)
{
    const PreferenceProperties values = StartWithFixture(18);
    ASSERT_TRUE(OldPrefsWrite(Folder(), kApp, values));
    const QDateTime written = QFileInfo(FilePath()).lastModified();
    // Set only after the first write, which needs room for its 78 bytes.
    FileSizeLimit limit(0);
    if (!limit.IsActive())
        GTEST_SKIP() << "cannot limit the file size";
    // No byte can be written now: the same values need none.
    QString error;
    EXPECT_TRUE(OldPrefsWrite(Folder(), kApp, values, &error)) << Text(error);
    EXPECT_EQ(QFileInfo(FilePath()).lastModified(), written);
    EXPECT_EQ(Hex(Stored()), Hex(FullFixture()));
    PreferenceProperties changed = values;
    changed.fLRFilePath = QStringLiteral("Linux:elsewhere:");
    // The counterpart that gives the check above its meaning: under the same limit a changed value
    // does fail, so the first success cannot come from a limit without effect.
    EXPECT_FALSE(OldPrefsWrite(Folder(), kApp, changed, &error));
    EXPECT_EQ(Hex(Stored()), Hex(FullFixture()));
}

TEST_F(OldPreferencesFile, ADamagedFileIsKeptAsideBeforeItIsReplaced)
{
    const QString copy = FilePath() + QStringLiteral(".damaged");
    const struct
    {
        const char* name;
        QByteArray stored;
    } cases[] = {
        {"truncated", FullFixture().left(30)},
        {"newer version", Fixture(11, 18)},
    };
    for (const auto& c : cases) {
        // The previous case leaves its copy under this name, and this case expects its own copy
        // there.
        QFile::remove(copy);
        Store(c.stored);
        PreferenceProperties values = StartValues();
        QString error;
        EXPECT_FALSE(OldPrefsOpen(Folder(), kApp, false, values, &error));
        EXPECT_TRUE(error.contains(QStringLiteral("reset"))) << Text(error);
        // The message has to name the copy in quotes, so that the user can find the old settings.
        EXPECT_TRUE(error.contains(QLatin1Char('"') + copy + QLatin1Char('"'))) << Text(error);
        PreferenceProperties check = StartValues();
        EXPECT_TRUE(DecodePreferences(Stored(), check)) << c.name;
        QFile kept(copy);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly)) << c.name;
        EXPECT_EQ(Hex(kept.readAll()), Hex(c.stored)) << c.name;

        // The same damage again is not copied a second time.
        Store(c.stored);
        OldPrefsOpen(Folder(), kApp, false, values);
        // The two entries are the new file and the one copy. The second open finds the same bytes
        // already kept.
        EXPECT_EQ(Entries().size(), 2) << c.name << ": " << Text(Entries().join(QLatin1Char(',')));
    }
}

// A damaged file of any size is kept whole, byte for byte, before a sound
// file takes its place.
TEST_F(OldPreferencesFile, AHugeDamagedFileIsKeptWholeAndCalledDamaged)
{
    // The bytes open with 0D 7B, which reads as format 3451, yet the noise behind them must get
    // the file called damaged and not newer.
    const QByteArray damaged = Noise(2'000'000, 3451);
    Store(damaged);
    PreferenceProperties values = StartValues();
    QString error;
    EXPECT_FALSE(OldPrefsOpen(Folder(), kApp, false, values, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("damaged"))) << Text(error);
    EXPECT_FALSE(error.contains(QStringLiteral("newer"))) << Text(error);
    EXPECT_TRUE(error.contains(QStringLiteral("reset"))) << Text(error);
    const QByteArray kept = TestFiles::Read(FilePath() + QStringLiteral(".damaged"));
    EXPECT_EQ(kept.size(), damaged.size());
    // Compared as a plain truth value so that a failure does not print two million bytes twice.
    EXPECT_TRUE(kept == damaged);
    EXPECT_EQ(Hex(Stored()), Hex(EncodePreferences(StartValues())));
}

// The preferences file kept with the user's dotfiles and linked into place:
// a damaged one is copied, as it lies elsewhere.
class LinkedPreferencesFile : public OldPreferencesFile
{
protected:
    void SetUp() override
    {
        OldPreferencesFile::SetUp();
        ASSERT_TRUE(fDotfiles.isValid());
        // The target does not exist yet, so the link leads nowhere until Store opens it for
        // writing, which makes the file in the other folder.
        ASSERT_TRUE(NonRegularFiles::MakeLink(Target(), FilePath()));
    }
    QString Target() const { return fDotfiles.filePath(QStringLiteral("KorvelTarnix Prefs")); }

    QTemporaryDir fDotfiles;
};

TEST_F(LinkedPreferencesFile, ADamagedFileThatCannotBeCopiedIsNeitherReplacedNorRead)
{
    // Each larger than the size limit below; a sound file of the start values
    // is not, so only the copy fails.
    constexpr rlim_t kLimit = 200;
    // The start values take 146 bytes: the 31 of a default record, 107 for the four paths and 8
    // for the reserved texts. If they grew past the limit, the write would fail for the wrong
    // reason.
    ASSERT_LT(EncodePreferences(StartValues()).size(), qsizetype(kLimit));
    const struct
    {
        const char* name;
        QByteArray stored;
    } cases[] = {
        {"newer version", Fixture(11, 18) + QByteArray(400, 'x')},
        {"damaged", Raw({0, 11}) + QByteArray(400, 'x')},
        // The measurement file's path whole, then a text of 255 bytes cut short.
        {"cut short", Raw({0, 10, 5}) + "Linux" + Raw({255}) + QByteArray(250, 'a')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Store(c.stored);
        // Declared outside the block because the write made after the limit is lifted uses the
        // same values.
        PreferenceProperties values = StartValues();
        {
            FileSizeLimit limit(kLimit);
            if (!limit.IsActive())
                GTEST_SKIP() << "cannot limit the file size";
            QString error;
            EXPECT_FALSE(OldPrefsOpen(Folder(), kApp, false, values, &error));
            EXPECT_TRUE(error.contains(QStringLiteral("No copy of it could be kept"))) << Text(error);
            // This matters for the cut-short case: its first path is whole and would be taken if
            // the file were being replaced. Without a copy nothing is read from it.
            ExpectSameValues(values, StartValues(), c.name);
            EXPECT_EQ(Hex(Stored()), Hex(c.stored));
            // A copy that was begun and could not be finished must not stay behind.
            EXPECT_EQ(Entries(), QStringList{QStringLiteral("KorvelTarnix Prefs")});

            // A later write does not replace it either.
            EXPECT_FALSE(OldPrefsWrite(Folder(), kApp, values, &error));
            EXPECT_TRUE(error.contains(QStringLiteral("a copy of the damaged file could not be kept"))) << Text(error);
            EXPECT_EQ(Hex(Stored()), Hex(c.stored));
        }
        // With room, the copy comes first.
        EXPECT_TRUE(OldPrefsWrite(Folder(), kApp, values));
        QFile kept(FilePath() + QStringLiteral(".damaged"));
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(Hex(kept.readAll()), Hex(c.stored));
        // The next case expects the folder to hold nothing but the link.
        kept.remove();
        EXPECT_EQ(Hex(Stored()), Hex(EncodePreferences(values)));
        // The new contents must go to the file behind the link; a plain rename over this path
        // would put a regular file where the link was.
        EXPECT_EQ(NonRegularFiles::StandingAt(FilePath()).kind, mode_t(S_IFLNK)) << "still linked";
    }
}

// What stands at the file's place and is no regular file (or a link to one)
// is reported, never replaced, and the settings are not said to be reset.
TEST_F(OldPreferencesFile, WhatIsNoRegularFileIsLeftAsItIs)
{
    for (const NonRegularFiles::Place& place : NonRegularFiles::NotRegularPlaces()) {
        // Some kinds cannot be made on each system or by each user, so those are passed over
        // rather than failed.
        if (!place.AppliesHere())
            continue;
        SCOPED_TRACE(place.name);
        // Lives until the end of the round, so that what a link leads to is still there when it is
        // looked at again.
        QTemporaryDir elsewhere;
        ASSERT_TRUE(place.make(elsewhere.path(), FilePath()));
        const NonRegularFiles::Standing before = NonRegularFiles::StandingAt(FilePath());
        // For a link, what it leads to is recorded as well: leaving the link alone but changing
        // its target would also break the promise.
        const NonRegularFiles::Standing target = NonRegularFiles::StandingAt(before.linkTarget);

        PreferenceProperties values = StartValues();
        QString error;
        EXPECT_FALSE(OldPrefsOpen(Folder(), kApp, false, values, &error));
        EXPECT_TRUE(error.contains(QStringLiteral("left as it is"))) << Text(error);
        EXPECT_FALSE(error.contains(QStringLiteral("reset"))) << Text(error);
        ExpectSameValues(values, StartValues(), place.name);
        EXPECT_FALSE(OldPrefsWrite(Folder(), kApp, values, &error));
        EXPECT_TRUE(error.contains(QStringLiteral("left as it is"))) << Text(error);

        EXPECT_EQ(NonRegularFiles::StandingAt(FilePath()), before);
        EXPECT_EQ(NonRegularFiles::StandingAt(before.linkTarget), target);
        EXPECT_EQ(Entries(), QStringList{QStringLiteral("KorvelTarnix Prefs")});
        // Clears the place for the next kind. The first call removes a link or special file, the
        // second a folder with its contents.
        QFile::remove(FilePath());
        QDir(FilePath()).removeRecursively();
    }
}

} // namespace
