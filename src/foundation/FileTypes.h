#pragma once

#include <QString>
#include <QStringList>

// One kind of file the application opens or writes. The name looks like a
// MIME type but is the application's own label and the key its filters and
// the image loader compare; mimeType is the desktop's type for such files.
struct FileType
{
    QString name;
    QStringList extensions; // each with its leading point, lower case
    QString macType;        // four characters or empty; "????" for any
    QString macCreator;
    QString mimeType;
    QString uniformTypeIdentifier; // never set
    bool imported = true;

    // The extensions joined by ";" (".jfif;.jpe;.jpeg;.jpg").
    QString ExtensionsText() const;

    // True when the last component of `fileName` ends in one of the
    // extensions in any letter case and holds more than the extension: camera
    // files are often named "IMG_0001.JPG", while ".jpg" alone is a hidden
    // file named "jpg", not a JPEG photo.
    bool Matches(const QString& fileName) const;

    // The extensions as QFileDialog wildcards that match any letter case
    // ("*.[jJ][pP][gG]"), for a native dialog that compares names with case.
    QStringList WildcardPatterns() const;
};

// The application's ten file types, built once and never changed. Each
// accessor hands out the same object every time.
namespace FileTypes {

// Builds the ten types, in the table's order. The platform entry calls it
// before the application object exists; the accessors build the set on first
// use as well, so no caller ever sees a missing type.
void Initialize();

const FileType& ImageJpeg();
const FileType& ImageTiff();
const FileType& TextTeachText();
const FileType& TextXML();
const FileType& TextExcel();
const FileType& ProfileSync();
const FileType& ImagePng();
const FileType& TextLRTemplate();
const FileType& TextSidecar();
const FileType& TextAll();

// All ten, in the order they are built.
QList<const FileType*> All();

// Two filters joined: the first, ";", the second, with any ";;" collapsed to
// one ";". Joining JPEG and TIFF gives "image/jpeg;image/tiff".
QString Join(const QString& first, const QString& second);

// A QFileDialog name filter offering the given types: their names joined as
// Join does, then their wildcards in brackets, for example
// "image/jpeg;image/tiff (*.[jJ][fF][iI][fF] ... *.[tT][iI][fF][fF])".
QString NameFilter(const QList<const FileType*>& types);

// The filter of the Open Image dialog: every extension of the JPEG and the
// TIFF type, "JPEG and TIFF photos (*.jfif *.jpe *.jpeg *.jpg *.jfx *.tif
// *.tiff)", which the open-file chooser matches in any letter case. The
// preview's drop target takes the same names (IsTargetImageFileName).
QString TargetImageNameFilter();
// The filter of the measurement-file dialog: "Measurement files (*.txt)",
// matched in any letter case like the photo filter.
QString MeasurementFileNameFilter();

// Format tests of the image loader and the drop target, by file name in any
// letter case. A name matching the TIFF type counts as TIFF first.
bool IsTiffFileName(const QString& fileName);
bool IsJpegFileName(const QString& fileName);
bool IsTargetImageFileName(const QString& fileName);

// The name of the first type, in the order they are built, that the file
// name matches; the empty text when none does. A ".txt" file is therefore
// "text/TeachText", never "text/Excel".
QString TypeNameOf(const QString& fileName);

} // namespace FileTypes
