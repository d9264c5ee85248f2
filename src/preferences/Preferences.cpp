#include "preferences/Preferences.h"

#include "foundation/Exceptions.h"
#include "foundation/Globals.h"
#include "platform/PlainMessageBox.h"
#include "platform/RegularFile.h"
#include "platform/SafeSave.h"
#include "preferences/PreferenceValueText.h"
#include "preferences/PreferencesUtils.h"
#include "preferences/PreferencesXml.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <optional>

namespace {

// The "where=" line of a failure message says how far the read or the write
// had come, so that a user's report of the message points at one place in
// this file. The numbers are part of the message and do not change from one
// version to the next. They are not consecutive: the missing ones stood for
// places the writer no longer has, as it writes a new file beside the old one
// and renames it over it, so it never empties the old file or writes into it.

// Where ReadFile failed: in reading and parsing the file, or in taking the
// parsed values over.
constexpr int kWhereParsing = 4;
constexpr int kWhereTakingOver = 5;

// Where WriteFile failed.
constexpr int kWhereStarting = 1;         // before anything was done
constexpr int kWhereMakingDocument = 2;   // turning the entries into XML
constexpr int kWhereFindingFile = 3;      // no folder for the preferences file
constexpr int kWhereLookingForFile = 4;   // asking whether the file exists
constexpr int kWhereCreatingFile = 9;     // opening the new file, no old one
constexpr int kWhereReplacingFile = 10;   // opening the new file beside the old one
constexpr int kWhereWritingFile = 15;     // writing, flushing and renaming it

QString Diagnostic(const char* method, qint64 error, qint64 where, const QString* name)
{
    QString text = QString::fromLatin1(method) + QLatin1Char('\n');
    text += QStringLiteral("err=") + QString::number(error) + QLatin1Char('\n');
    text += QStringLiteral("what=\n");
    text += QStringLiteral("where=") + QString::number(where) + QLatin1Char('\n');
    if (name)
        text += QStringLiteral("name=") + *name + QLatin1Char('\n');
    return text;
}

void ReportRead(qint64 error, int where, const QString& fileName)
{
    ShowPlainMessage(Diagnostic("Preferences.ReadPrefs", error, where, &fileName));
}

} // namespace

Preferences::Preferences(const QString& companyName, const QString& applicationName, const QString& fileName)
    : mApplicationName(applicationName), mCompanyName(companyName), mFileName(fileName)
{
}

Preferences::~Preferences() = default;

void Preferences::Open()
{
    SetDefaultValues();
    ReadFile();
    WriteFile();
}

void Preferences::SetDefaultValues() {}

QString Preferences::FilePath() const
{
    const QString path = PreferencesUtils::GetFolderItemForPreferencesFile(mCompanyName, mApplicationName, mFileName);
    if (path.isEmpty())
        throw NilObjectException("no preferences folder for " + mCompanyName.toStdString() + "/"
                                 + mApplicationName.toStdString());
    return path;
}

QList<QPair<QString, QString>> Preferences::Entries() const
{
    QList<QPair<QString, QString>> entries;
    for (auto it = mDB.cbegin(); it != mDB.cend(); ++it)
        entries.append({it.key(), it.value()});
    return entries;
}

QString Preferences::GetValue(const QString& key)
{
    ReadFile();
    return mDB.value(key);
}

bool Preferences::GetValueBoolean(const QString& key)
{
    ReadFile();
    return PreferenceValueText::ToBoolean(mDB.value(key));
}

qint64 Preferences::GetValueInteger(const QString& key)
{
    ReadFile();
    return PreferenceValueText::ToInteger(mDB.value(key));
}

double Preferences::GetValueDouble(const QString& key)
{
    ReadFile();
    return PreferenceValueText::ToDouble(mDB.value(key));
}

void Preferences::SetValue(const QString& key, bool value)
{
    ReadFile();
    mDB.insert(key, PreferenceValueText::FromBoolean(value));
    WriteFile();
}

void Preferences::SetValue(const QString& key, qint64 value)
{
    ReadFile();
    mDB.insert(key, PreferenceValueText::FromInteger(value));
    WriteFile();
}

void Preferences::SetValue(const QString& key, double value)
{
    ReadFile();
    mDB.insert(key, PreferenceValueText::FromDouble(value));
    WriteFile();
}

void Preferences::SetValue(const QString& key, const QString& value, bool update)
{
    if (update)
        ReadFile();
    mDB.insert(key, value);
    if (update)
        WriteFile();
}

void Preferences::ReadFile()
{
    mDamagedFileKept = true;
    const QString path = FilePath();
    if (!QFileInfo::exists(path))
        return;

    const QString fileName = QFileInfo(path).fileName();
    // Opened without waiting and checked on what was opened: a pipe put in
    // the file's place would otherwise hold the program.
    RegularFile file(path, kMaxFileBytes);
    const std::optional<QByteArray> document = file.ReadAll();
    qint64 damage = 0;
    PreferencesXml::ParseResult parsed;
    if (document) {
        parsed = PreferencesXml::ParseEntries(*document);
        damage = parsed.errorCode;
    } else if (file.GetProblem() == RegularFile::Problem::TooLarge) {
        damage = qint64(QFileDevice::ResourceError);
    } else {
        const bool opened = file.GetProblem() == RegularFile::Problem::Unreadable;
        ReportRead(qint64(opened ? QFileDevice::ReadError : QFileDevice::OpenError), kWhereParsing, fileName);
        return;
    }
    if (damage != 0) {
        // The write that follows replaces the file, so all of it is kept
        // first; without a copy, it is not replaced.
        QString why;
        mDamagedFileKept = !SafeSave::KeepDamagedCopy(path, &why).isEmpty() || why.isEmpty();
        ReportRead(damage, kWhereParsing, fileName);
        return;
    }
    try {
        ReadFields(parsed.entries);
        for (const auto& declaration : parsed.namespaces) {
            const bool known = std::any_of(mNamespaces.cbegin(), mNamespaces.cend(),
                                           [&](const auto& kept) { return kept.first == declaration.first; });
            if (!known)
                mNamespaces.append(declaration);
        }
    } catch (const std::exception&) {
        ReportRead(0, kWhereTakingOver, fileName);
    }
}

void Preferences::ReadFields(const QList<QPair<QString, QString>>& entries)
{
    for (const auto& [key, value] : entries)
        mDB.insert(key, value);
}

QByteArray Preferences::WriteFields()
{
    const QList<QPair<QString, QString>> entries = Entries();
    const PreferencesXml::WriteResult written =
        PreferencesXml::WriteDocument(Globals::GetApplicationName(), entries, mNamespaces);
    if (written.firstRejected >= 0) {
        // The message names no entry: its "where=" is the number of entries
        // plus one, the place after the last entry, whichever was refused.
        ShowPlainMessage(Diagnostic("Preferences.WriteFields", PreferencesXml::kInvalidCharacterError,
                                    entries.size() + 1, nullptr));
    }
    return written.document;
}

void Preferences::WriteFile()
{
    int step = kWhereStarting;
    qint64 lastError = 0;
    const auto report = [&] { ShowPlainMessage(Diagnostic("Preferences.WritePrefs", lastError, step, &mFileName)); };

    try {
        step = kWhereMakingDocument;
        const QByteArray document = WriteFields();

        step = kWhereFindingFile;
        const QString path = PreferencesUtils::GetFolderItemForPreferencesFile(mCompanyName, mApplicationName,
                                                                               mFileName);
        if (path.isEmpty()) {
            report();
            return;
        }

        step = kWhereLookingForFile;
        const bool exists = QFileInfo::exists(path);
        // A damaged file that could not be kept stays; its read said so.
        if (exists && !mDamagedFileKept)
            return;
        // Written beside the old file and renamed over it: a failure leaves
        // the old file whole, and the new file never holds old bytes.
        step = exists ? kWhereReplacingFile : kWhereCreatingFile;
        bool opened = false;
        const bool written = SafeSave::WriteFileWith(path, [&](QIODevice& device, QString*) {
            opened = true;
            step = kWhereWritingFile;
            return device.write(document) == document.size();
        });
        if (!written) {
            lastError = qint64(opened ? QFileDevice::WriteError : QFileDevice::OpenError);
            report();
        }
    } catch (const std::exception&) {
        report();
    }
}

void Preferences::DeleteFile()
{
    const QString path = FilePath();
    if (!QFileInfo::exists(path))
        return;
    QFile file(path);
    if (!file.remove())
        throw RuntimeException("could not delete " + path.toStdString() + ": " + file.errorString().toStdString());
}
