/*
 * Fixes the table of file types and what is derived from it: dialog filters, tests by file name
 * and the type name of a file. The ten types are shared objects in a fixed order, and that order
 * matters because the first match gives a file its type. Two helpers take a filter string apart
 * and match names against it as a dialog would, so the filters are tested by what they let through
 * as well as by their text.
 */
#include "foundation/FileTypes.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// The wildcards inside the brackets of a QFileDialog name filter.
QStringList PatternsOf(const QString& nameFilter)
{
    // Searches from the end, so brackets in the label in front of the patterns do no harm.
    const qsizetype open = nameFilter.lastIndexOf(u'(');
    const qsizetype close = nameFilter.lastIndexOf(u')');
    // Covers a missing bracket, where the index is -1, and a closing one that stands before the
    // opening one. The result is then no patterns at all.
    if (open < 0 || close < open)
        return {};
    // "Photos (*.tif  *.tiff)" yields *.tif and *.tiff; the doubled space adds no empty pattern.
    return nameFilter.mid(open + 1, close - open - 1).split(u' ', Qt::SkipEmptyParts);
}

// Whether a file dialog comparing names with case offers `fileName` under
// `nameFilter`.
bool OfferedCaseSensitively(const QString& nameFilter, const QString& fileName)
{
    for (const QString& pattern : PatternsOf(nameFilter)) {
        // The converted expression is anchored at both ends, so *.jpg does not match a.jpg.png. No
        // option for case is given, hence photo.JPG does not match *.jpg either.
        const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(pattern));
        if (re.match(fileName).hasMatch())
            return true;
    }
    // Also the answer for a filter without patterns, so such a filter offers nothing.
    return false;
}

// Both the contents and the positions are fixed. The extensions are joined by semicolons, each
// with its leading dot. .txt belongs to two types, and the earlier one, text/TeachText, wins when
// a file is looked up.
TEST(FileTypes, TheTenTypesInTheirOrder)
{
    const struct
    {
        // A reference to the shared object, so that its address can be compared with the entry in
        // the list.
        const FileType& type;
        const char* name;
        const char* extensions;
        const char* macType;
        const char* macCreator;
        const char* mimeType;
    } cases[] = {
        {FileTypes::ImageJpeg(), "image/jpeg", ".jfif;.jpe;.jpeg;.jpg", "JPEG", "????", "image/jpeg"},
        {FileTypes::ImageTiff(), "image/tiff", ".jfx;.tif;.tiff", "TIFF", "????", "image/tiff"},
        {FileTypes::TextTeachText(), "text/TeachText", ".txt", "TEXT", "ttxt", "text/plain"},
        {FileTypes::TextXML(), "text/XML", ".xml", "TEXT", "DMIL", "application/xml"},
        {FileTypes::TextExcel(), "text/Excel", ".txt", "TEXT", "XCEL", "text/plain"},
        {FileTypes::ProfileSync(), "profile/sync", ".icc", "prof", "sync", "application/vnd.iccprofile"},
        {FileTypes::ImagePng(), "image/png", ".png", "????", "????", "image/png"},
        {FileTypes::TextLRTemplate(), "text/LRTemplate", ".lrtemplate", "", "", "text/plain"},
        {FileTypes::TextSidecar(), "text/Sidecar", ".xmp", "", "", "application/rdf+xml"},
        {FileTypes::TextAll(), "text/All", "", "????", "", ""},
    };
    const QList<const FileType*> all = FileTypes::All();
    // An ASSERT, because the loop indexes the list by the length of this table and would run past
    // the end of a shorter one.
    ASSERT_EQ(all.size(), qsizetype(std::size(cases)));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.name);
        // Compares addresses: the list must point to the very objects the accessors return, not to
        // equal copies.
        EXPECT_EQ(all[qsizetype(i)], &c.type);
        EXPECT_EQ(c.type.name, QString::fromLatin1(c.name));
        EXPECT_EQ(c.type.ExtensionsText(), QString::fromLatin1(c.extensions));
        EXPECT_EQ(c.type.macType, QString::fromLatin1(c.macType));
        EXPECT_EQ(c.type.macCreator, QString::fromLatin1(c.macCreator));
        EXPECT_EQ(c.type.mimeType, QString::fromLatin1(c.mimeType));
        EXPECT_TRUE(c.type.uniformTypeIdentifier.isEmpty());
        EXPECT_TRUE(c.type.imported);
    }
}

// Callers may keep the address of a type, so a second Initialize must not rebuild the table. The
// last check uses two types that agree in extension, Mac type and MIME type and still must be
// separate objects.
TEST(FileTypes, AccessorsHandOutTheSameObjectEveryTime)
{
    FileTypes::Initialize();
    const FileType* first = &FileTypes::ImageTiff();
    FileTypes::Initialize();
    EXPECT_EQ(&FileTypes::ImageTiff(), first);
    EXPECT_EQ(&FileTypes::ImageJpeg(), &FileTypes::ImageJpeg());
    EXPECT_NE(&FileTypes::TextTeachText(), &FileTypes::TextExcel());
}

// A semicolon is added only when the first part does not end in one already, so "image/jpeg;" does
// not lead to a double separator. The first part may itself be a joined list, which allows
// building up longer ones step by step.
TEST(FileTypes, JoinPutsOneSemicolonBetweenTheNames)
{
    const struct
    {
        const char* first;
        const char* second;
        const char* joined;
    } cases[] = {
        {"image/jpeg", "image/tiff", "image/jpeg;image/tiff"},
        {"image/jpeg;", "image/tiff", "image/jpeg;image/tiff"},
        {"image/jpeg;image/tiff", "text/XML", "image/jpeg;image/tiff;text/XML"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FileTypes::Join(QString::fromLatin1(c.first), QString::fromLatin1(c.second)),
                  QString::fromLatin1(c.joined));
    }
    EXPECT_EQ(FileTypes::Join(FileTypes::ImageJpeg().name, FileTypes::ImageTiff().name),
              QStringLiteral("image/jpeg;image/tiff"));
}

TEST(FileTypes, TheOpenImageFilterNamesEveryExtensionOfTheJpegAndTiffTypes)
{
    // Built from the two types, so an extension one of them claims is never
    // left out of the dialog.
    QStringList extensions;
    // JPEG comes first, as in the filter; the list comparison below depends on the order.
    for (const FileType* type : {&FileTypes::ImageJpeg(), &FileTypes::ImageTiff()})
        for (const QString& extension : type->extensions)
            extensions << u'*' + extension;
    // Each extension brings its own dot, so putting an asterisk in front is enough: .jfif becomes
    // *.jfif.
    EXPECT_EQ(PatternsOf(FileTypes::TargetImageNameFilter()), extensions);
    EXPECT_EQ(FileTypes::TargetImageNameFilter(),
              QStringLiteral("JPEG and TIFF photos (*.jfif *.jpe *.jpeg *.jpg *.jfx *.tif *.tiff)"));
}

// A photo can arrive through the dialog or by being dropped, and both ways must accept the same
// names. The filter spells its patterns in lower case only, so matching here ignores case. Only
// the last extension counts: a.jpg.png is refused, and so is ajpg, which has no dot.
TEST(FileTypes, TheOpenImageDialogAndTheDropTargetTakeTheSameNames)
{
    // The chooser compares the filter's names without case (FileChooser).
    const struct
    {
        const char* fileName;
        bool taken;
    } cases[] = {
        {"a.jpg", true},        {"a.jpeg", true},  {"chart.jpe", true},    {"chart.JFIF", true},
        {"a.tif", true},        {"a.tiff", true},  {"chart.jfx", true},    {"IMG_0001.JPG", true},
        {"a.JpEg", true},       {"chart.TIF", true}, {"a.png", false},     {"a.PNG", false},
        {"notes.txt", false},   {"a.icc", false},  {"a.jpg.png", false},   {"ajpg", false},
        {"a.jp", false},
    };
    const QString filter = FileTypes::TargetImageNameFilter();
    for (const auto& c : cases) {
        const QString name = QString::fromLatin1(c.fileName);
        bool offered = false;
        for (const QString& pattern : PatternsOf(filter)) {
            const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(pattern),
                                        QRegularExpression::CaseInsensitiveOption);
            // One matching pattern is enough for the name to be offered.
            offered = offered || re.match(name).hasMatch();
        }
        EXPECT_EQ(offered, c.taken) << c.fileName;
        // Held against the same expected value as the filter, so the two routes cannot drift apart
        // unnoticed.
        EXPECT_EQ(FileTypes::IsTargetImageFileName(name), c.taken) << c.fileName;
    }
}

// The filter starts with the type's name. It must offer upper-case names even to a dialog that
// compares with case, so the patterns themselves have to cover both spellings.
TEST(FileTypes, MeasurementFilterOffersTextFilesOnly)
{
    const QString filter = FileTypes::NameFilter({&FileTypes::TextTeachText()});
    EXPECT_TRUE(filter.startsWith(QStringLiteral("text/TeachText (")));
    EXPECT_TRUE(OfferedCaseSensitively(filter, QStringLiteral("Measurements.txt")));
    EXPECT_TRUE(OfferedCaseSensitively(filter, QStringLiteral("MEASUREMENTS.TXT")));
    EXPECT_FALSE(OfferedCaseSensitively(filter, QStringLiteral("photo.jpg")));
}

// A type without extensions must turn into a pattern that matches any name. An empty pair of
// brackets would offer no file at all.
TEST(FileTypes, FilterOfTheTypeWithoutExtensionsOffersEveryFile)
{
    const QString filter = FileTypes::NameFilter({&FileTypes::TextAll()});
    EXPECT_TRUE(OfferedCaseSensitively(filter, QStringLiteral("anything.bin")));
}

// The extension is what follows the last dot of the file name, compared without case. Dots in
// folder names do not count, so Photos.jpg/target.png is no JPEG. A name that is only a dot and
// letters, such as .jpg, has no extension, and a trailing space makes "jpg " a different one.
TEST(FileTypes, FormatTestsByFileName)
{
    const struct
    {
        const char* fileName;
        bool tiff;
        bool jpeg;
    } cases[] = {
        {"target.tif", true, false},
        {"target.TIFF", true, false},
        {"target.Jfx", true, false},
        {"target.jpg", false, true},
        {"target.JPE", false, true},
        {"/home/user/Photos/target.jfif", false, true},
        {"/home/user/Photos.jpg/target.png", false, false},
        {"target.png", false, false},
        {"target", false, false},
        {"target.", false, false},
        {".jpg", false, false},
        {".TIF", false, false},
        {"target.jpg ", false, false},
        {"", false, false},
    };
    for (const auto& c : cases) {
        const QString name = QString::fromUtf8(c.fileName);
        EXPECT_EQ(FileTypes::IsTiffFileName(name), c.tiff) << c.fileName;
        EXPECT_EQ(FileTypes::IsJpegFileName(name), c.jpeg) << c.fileName;
    }
}

// Types are tried in table order, so Measurements.txt is text/TeachText although text/Excel claims
// .txt as well. The type without extensions matches nothing here: an unknown .heic gives an empty
// name and not text/All.
TEST(FileTypes, TypeNameOfAFileIsTheFirstTypeItMatches)
{
    const struct
    {
        const char* fileName;
        const char* typeName;
    } cases[] = {
        {"a.jpeg", "image/jpeg"},
        {"a.TIF", "image/tiff"},
        {"Measurements.txt", "text/TeachText"},
        {"prefs.XML", "text/XML"},
        {"Tag Profile.icc", "profile/sync"},
        {"a.png", "image/png"},
        {"Preset.lrtemplate", "text/LRTemplate"},
        {"Preset.xmp", "text/Sidecar"},
        {"a.heic", ""},
        {"noextension", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FileTypes::TypeNameOf(QString::fromLatin1(c.fileName)), QString::fromLatin1(c.typeName))
            << c.fileName;
    }
}

} // namespace
