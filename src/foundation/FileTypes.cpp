/*
 * Holds one constant table of file types and answers questions about names, extensions and dialog
 * filters from it. The accessors index the table by enumerator, so callers share its entries by
 * reference or pointer and do not own them. Filters come in two styles: wildcards with both letter
 * cases spelled out, or plain lower-case ones behind a caption. The file-name tests all end in the
 * same suffix comparison, which ignores letter case.
 */
#include "foundation/FileTypes.h"

#include <QFileInfo>

#include <array>
#include <initializer_list>

namespace {

// The enumerators are indexes into the table in types(), so both lists must keep the same order.
// An entry moved in only one of them would make an accessor such as ImagePng() hand out another
// type.
enum TypeIndex {
    kImageJpeg,
    kImageTiff,
    kTextTeachText,
    kTextXML,
    kTextExcel,
    kProfileSync,
    kImagePng,
    kTextLRTemplate,
    kTextSidecar,
    kTextAll,
    kTypeCount
};

FileType MakeType(const char* name, const char* extensions, const char* macType,
                  const char* macCreator, const char* mimeType)
{
    FileType type;
    type.name = QString::fromLatin1(name);
    // Empty parts are dropped, so "" gives an empty list. Keeping the empty part would leave one
    // empty extension, which every non-empty name ends in, and TypeNameOf would then answer
    // "text/All" where it now gives the empty text.
    type.extensions = QString::fromLatin1(extensions).split(u';', Qt::SkipEmptyParts);
    type.macType = QString::fromLatin1(macType);
    type.macCreator = QString::fromLatin1(macCreator);
    type.mimeType = QString::fromLatin1(mimeType);
    type.imported = true;
    return type;
}

// The MIME types are those of the freedesktop.org shared MIME database.
// ".lrtemplate" has none of its own; the file is plain text. ".xmp" sidecars
// are RDF/XML.
const std::array<FileType, kTypeCount>& types()
{
    // Built on the first call, once even if threads race for it, and never resized, so pointers to
    // its entries stay valid until static objects are destroyed at exit.
    static const std::array<FileType, kTypeCount> table = {
        MakeType("image/jpeg", ".jfif;.jpe;.jpeg;.jpg", "JPEG", "????", "image/jpeg"),
        MakeType("image/tiff", ".jfx;.tif;.tiff", "TIFF", "????", "image/tiff"),
        MakeType("text/TeachText", ".txt", "TEXT", "ttxt", "text/plain"),
        MakeType("text/XML", ".xml", "TEXT", "DMIL", "application/xml"),
        MakeType("text/Excel", ".txt", "TEXT", "XCEL", "text/plain"),
        MakeType("profile/sync", ".icc", "prof", "sync", "application/vnd.iccprofile"),
        MakeType("image/png", ".png", "????", "????", "image/png"),
        MakeType("text/LRTemplate", ".lrtemplate", "", "", "text/plain"),
        MakeType("text/Sidecar", ".xmp", "", "", "application/rdf+xml"),
        MakeType("text/All", "", "????", "", ""),
    };
    return table;
}

// "jpg" -> "[jJ][pP][gG]"; characters without case stay as they are.
QString AnyCaseWildcard(const QString& text)
{
    QString pattern;
    for (const QChar c : text) {
        const QChar lower = c.toLower();
        const QChar upper = c.toUpper();
        if (lower == upper) {
            pattern += c;
        } else {
            pattern += u'[';
            pattern += lower;
            pattern += upper;
            pattern += u']';
        }
    }
    return pattern;
}

// A file dialog's filter as a person reads it: a caption, then every
// extension of the types in lower case. The open-file chooser matches them in
// any letter case, so "IMG_0001.JPG" is offered without "[jJ][pP][gG]"
// cluttering the caption.
QString ReadableNameFilter(const QString& caption, std::initializer_list<const FileType*> offered)
{
    QStringList patterns;
    for (const FileType* type : offered) {
        for (const QString& extension : type->extensions)
            patterns << u'*' + extension.toLower();
    }
    return caption + QLatin1String(" (") + patterns.join(u' ') + u')';
}

} // namespace

QString FileType::ExtensionsText() const
{
    return extensions.join(u';');
}

bool FileType::Matches(const QString& fileName) const
{
    // Folders are cut off first, so the length test sees only the last component: "/photos/.jpg"
    // becomes ".jpg", 4 characters against 4, and fails, while "a.jpg" has 5 and passes.
    const QString base = QFileInfo(fileName).fileName();
    for (const QString& extension : extensions) {
        if (base.size() > extension.size() && base.endsWith(extension, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

QStringList FileType::WildcardPatterns() const
{
    QStringList patterns;
    for (const QString& extension : extensions)
        patterns << u'*' + AnyCaseWildcard(extension);
    return patterns;
}

namespace FileTypes {

void Initialize()
{
    types();
}

const FileType& ImageJpeg() { return types()[kImageJpeg]; }
const FileType& ImageTiff() { return types()[kImageTiff]; }
const FileType& TextTeachText() { return types()[kTextTeachText]; }
const FileType& TextXML() { return types()[kTextXML]; }
const FileType& TextExcel() { return types()[kTextExcel]; }
const FileType& ProfileSync() { return types()[kProfileSync]; }
const FileType& ImagePng() { return types()[kImagePng]; }
const FileType& TextLRTemplate() { return types()[kTextLRTemplate]; }
const FileType& TextSidecar() { return types()[kTextSidecar]; }
const FileType& TextAll() { return types()[kTextAll]; }

QList<const FileType*> All()
{
    QList<const FileType*> all;
    // Iterates by reference; a copy here would leave the list with pointers to a dead loop
    // variable.
    for (const FileType& type : types())
        all << &type;
    return all;
}

QString Join(const QString& first, const QString& second)
{
    QString joined = first + u';' + second;
    // One replace does not rescan its own output: ";;;" becomes ";;" and needs a second pass to
    // reach ";".
    while (joined.contains(QLatin1String(";;")))
        joined.replace(QLatin1String(";;"), QLatin1String(";"));
    return joined;
}

QString NameFilter(const QList<const FileType*>& typesOffered)
{
    QString names;
    QStringList patterns;
    for (const FileType* type : typesOffered) {
        if (!type)
            continue;
        // The first name is taken as it is, since joining it to the empty text would put a ";" in
        // front.
        names = names.isEmpty() ? type->name : Join(names, type->name);
        // A type without extensions ("text/All") stands for every file.
        if (type->extensions.isEmpty())
            patterns << QStringLiteral("*");
        else
            patterns << type->WildcardPatterns();
    }
    return names + QLatin1String(" (") + patterns.join(u' ') + u')';
}

QString TargetImageNameFilter()
{
    return ReadableNameFilter(QStringLiteral("JPEG and TIFF photos"), {&ImageJpeg(), &ImageTiff()});
}

QString MeasurementFileNameFilter()
{
    return ReadableNameFilter(QStringLiteral("Measurement files"), {&TextTeachText()});
}

bool IsTiffFileName(const QString& fileName)
{
    return ImageTiff().Matches(fileName);
}

bool IsJpegFileName(const QString& fileName)
{
    return !IsTiffFileName(fileName) && ImageJpeg().Matches(fileName);
}

bool IsTargetImageFileName(const QString& fileName)
{
    return IsTiffFileName(fileName) || IsJpegFileName(fileName);
}

QString TypeNameOf(const QString& fileName)
{
    // The first match ends the search, so table order decides between types that share an
    // extension. "text/All" has none and is never the answer.
    for (const FileType& type : types()) {
        if (type.Matches(fileName))
            return type.name;
    }
    return {};
}

} // namespace FileTypes
