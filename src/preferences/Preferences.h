#pragma once

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QtGlobal>
#include <memory>

// A small persistent store of text values under text keys, kept in an XML
// file in the user's preferences folder (see PreferencesXml for the format):
// the file "<fileName>.xml" in the folder of the application inside the
// folder of the company.
//
// The file is the reference copy: each typed getter reads the file again
// before it answers, and each typed setter reads it, changes one value and
// writes the whole file at once. Values the file does not hold stay as the
// object has them; no operation removes a key.
//
// The application keeps its settings in the binary preferences file; this
// store stands ready for settings kept as XML.
//
// Create objects with Create, which runs the opening steps through the
// subclass's own SetDefaultValues, ReadFile and WriteFile: C++ does not
// dispatch to a subclass from inside a base-class constructor.
//
//     auto prefs = Preferences::Create<XmlPreferences>("Brannoway", "KorvelTarnix", "Settings");
//
// Problems with the file itself (a file that does not parse, a file that
// cannot be written, a key that cannot be an element name) are reported in
// the platform's plain message box and absorbed; a file that does not parse
// (or is larger than kMaxFileBytes) is first kept whole beside itself
// ("<name>.xml.damaged") so that the rewrite that follows loses nothing of
// it, and is not rewritten while no copy can be kept. Only a regular file is
// read, and only a regular file replaced. A preferences folder that
// cannot be found or created is an error for the caller (NilObjectException).
class Preferences
{
public:
    // A store of a few settings is a few kilobytes; nothing larger is read.
    static constexpr qint64 kMaxFileBytes = 4 * 1024 * 1024;

    // Stores the names only; Open (or Create) makes the object usable.
    Preferences(const QString& companyName, const QString& applicationName, const QString& fileName);
    virtual ~Preferences();

    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    // Builds a T (Preferences or a subclass) and opens it.
    template <class T = Preferences>
    static std::unique_ptr<T> Create(const QString& companyName, const QString& applicationName,
                                     const QString& fileName)
    {
        auto preferences = std::make_unique<T>(companyName, applicationName, fileName);
        preferences->Open();
        return preferences;
    }

    // SetDefaultValues, ReadFile, then WriteFile: afterwards the file exists
    // and holds every key of the map.
    void Open();

    QString GetValue(const QString& key);
    bool GetValueBoolean(const QString& key);
    qint64 GetValueInteger(const QString& key);
    double GetValueDouble(const QString& key);

    void SetValue(const QString& key, bool value);
    void SetValue(const QString& key, qint64 value);
    void SetValue(const QString& key, int value) { SetValue(key, qint64(value)); }
    void SetValue(const QString& key, double value);
    // With update false only the object's value changes; the file stays as
    // it is until the next write.
    void SetValue(const QString& key, const QString& value, bool update);
    // A text literal would otherwise be taken for a Boolean.
    void SetValue(const QString& key, const char* value) = delete;

    // Merges the file's values into the object's.
    virtual void ReadFile();
    // Replaces the file with one holding every value of the object.
    virtual void WriteFile();
    // Deletes the file when it exists; the object keeps its values.
    void DeleteFile();

    // The file's POSIX path; throws NilObjectException when the preferences
    // folder cannot be had.
    QString FilePath() const;
    // The keys and values the object holds, in key order.
    QList<QPair<QString, QString>> Entries() const;

    QString mApplicationName;
    QString mCompanyName;

protected:
    // Puts values into the object before the file is first read; the file's
    // values replace them where it has them.
    virtual void SetDefaultValues();

private:
    void ReadFields(const QList<QPair<QString, QString>>& entries);
    // The document for the current values; rejected entries are reported.
    QByteArray WriteFields();

    QMap<QString, QString> mDB;
    // The namespace prefixes the file declared, kept for the keys that carry them.
    QList<QPair<QString, QString>> mNamespaces;
    QString mFileName;
    // False while the file holds damage that could not be kept aside.
    bool mDamagedFileKept = true;
};
