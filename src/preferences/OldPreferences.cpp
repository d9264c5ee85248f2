#include "preferences/OldPreferences.h"

#include "foundation/Exceptions.h"
#include "foundation/Guarded.h"
#include "foundation/TextReplace.h"
#include "platform/ColonPath.h"
#include "platform/Logging.h"
#include "platform/RegularFile.h"
#include "platform/SafeSave.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <optional>

namespace OldPreferences {

namespace {

// Location numbers of the guarded operations, for the error reports.
constexpr qint64 kDeleteLocation = 20;
constexpr qint64 kPathLocation = 21;
constexpr qint64 kOpenLocation = 22;
constexpr qint64 kReadLocation = 23;
constexpr qint64 kWriteLocation = 24;

constexpr qsizetype kVersionBytes = 2;

// Nine strings at their longest, three integers, six Booleans and the
// version: no file this code can read is longer, so nothing after that is
// ever looked at, however large a file lies in its place.
constexpr qsizetype kLargestFile = kVersionBytes + 9 * (1 + kMaxStringBytes) + 3 * 2 + 6;

// What a field holds, for the messages.
const char* const kMeasurementPathField = "the path of the reference measurement file";
const char* const kLRPathField = "the Lightroom preset folder";
const char* const kACRPathField = "the Camera Raw preset folder";
const char* const kReservedStringFields[4] = {"the first reserved text", "the second reserved text",
                                              "the third reserved text", "the fourth reserved text"};
const char* const kPresetTypeField = "the preset kind";
const char* const kCheckForUpdatesField = "the update-check switch";
const char* const kCheckAfterField = "the check-after date";
const char* const kSatModeField = "the correction style";
const char* const kLinModeField = "the linearisation mode";
const char* const kPhocusPathField = "the Phocus preset folder";
const char* const k24PatchField = "the 24-patch chart switch";
const char* const kReservedBooleanField = "the reserved switch";
const char* const kTargetTypeNagField = "the target-modes hint switch";
const char* const k48PatchField = "the 48-patch chart switch";
const char* const k48MiniField = "the \"Velvra 48\" chart switch";

void SetError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

// Reads the primitives of the format from a byte array and never past its
// end: a read that does not fit fails and leaves its target alone.
//
// A strict reader also fails on any value this application never writes (a
// Boolean other than 0 or 1, a path that is not UTF-8, a check-after date
// that is not eight digits or "XXXXXXXX"): what tells a file of a newer
// format, which only adds fields after these, from bytes that merely begin
// with a large format number.
class FieldReader
{
public:
    explicit FieldReader(const QByteArray& bytes, bool strict = false) : fBytes(bytes), fStrict(strict) {}

    bool ReadUInt16(quint16& value)
    {
        if (fBytes.size() - fPosition < 2)
            return false;
        value = quint16((quint16(quint8(fBytes[fPosition])) << 8) | quint8(fBytes[fPosition + 1]));
        fPosition += 2;
        return true;
    }

    // Any byte but 0 counts as True, as the original streams read it.
    bool ReadBoolean(bool& value)
    {
        if (fBytes.size() - fPosition < 1)
            return false;
        if (fStrict && quint8(fBytes[fPosition]) > 1)
            return false;
        value = fBytes[fPosition] != 0;
        fPosition += 1;
        return true;
    }

    // A reserved text: whatever bytes were read are written back, so any
    // bytes are well-formed.
    bool ReadPString(QByteArray& value)
    {
        return ReadPString(value, [](QByteArrayView) { return true; });
    }

    // A text the application writes from its own (always UTF-8).
    bool ReadUtf8PString(QByteArray& value)
    {
        return ReadPString(value, [](QByteArrayView text) { return text.isValidUtf8(); });
    }

    // The check-after date, plain bytes.
    bool ReadDatePString(QByteArray& value)
    {
        return ReadPString(value, [](QByteArrayView text) {
            return text.size() == 8 && std::all_of(text.begin(), text.end(), [](char c) {
                       return c == 'X' || (c >= '0' && c <= '9');
                   });
        });
    }

private:
    template <class Check>
    bool ReadPString(QByteArray& value, Check wellFormed)
    {
        if (fBytes.size() - fPosition < 1)
            return false;
        const qsizetype length = quint8(fBytes[fPosition]);
        if (fBytes.size() - fPosition - 1 < length)
            return false;
        const QByteArrayView text = QByteArrayView(fBytes).sliced(fPosition + 1, length);
        if (fStrict && !wellFormed(text))
            return false;
        value = text.toByteArray();
        fPosition += 1 + length;
        return true;
    }

    const QByteArray& fBytes;
    const bool fStrict;
    qsizetype fPosition = 0;
};

bool ReadOurPString(FieldReader& in, QString& value)
{
    QByteArray bytes;
    if (!in.ReadUtf8PString(bytes))
        return false;
    value = QString::fromUtf8(bytes);
    return true;
}

// Field 11 holds plain bytes; one byte per character keeps whatever was read
// intact through a rewrite.
bool ReadPlainPString(FieldReader& in, QString& value)
{
    QByteArray bytes;
    if (!in.ReadDatePString(bytes))
        return false;
    value = QString::fromLatin1(bytes);
    return true;
}

bool ReadInteger(FieldReader& in, qint64& value)
{
    quint16 stored = 0;
    if (!in.ReadUInt16(stored))
        return false;
    value = stored;
    return true;
}

// Reads the fields of `version` in file order. Each test of the version lets
// in the fields that version introduced. On failure `failedField` names the
// field that did not fit.
bool ReadFields(FieldReader& in, qint64 version, PreferenceProperties& v, const char*& failedField)
{
    failedField = kMeasurementPathField;
    if (!ReadOurPString(in, v.fMeasurementFilePath))
        return false;

    if (version < 2)
        return true;
    failedField = kLRPathField;
    if (!ReadOurPString(in, v.fLRFilePath))
        return false;

    if (version < 3)
        return true;
    failedField = kACRPathField;
    if (!ReadOurPString(in, v.fACRFilePath))
        return false;
    for (int i = 0; i < 4; ++i) {
        failedField = kReservedStringFields[i];
        if (!in.ReadPString(v.fOldPrefsReservedStrings[i]))
            return false;
    }
    failedField = kPresetTypeField;
    if (!ReadInteger(in, v.fPresetType))
        return false;

    if (version < 4)
        return true;
    failedField = kCheckForUpdatesField;
    if (!in.ReadBoolean(v.fCheckForUpdates))
        return false;
    // The two launch-check switches are one setting on disk.
    v.fCheckForUpgrades = v.fCheckForUpdates;
    failedField = kCheckAfterField;
    if (!ReadPlainPString(in, v.fCheckAfter))
        return false;

    if (version < 5)
        return true;
    failedField = kSatModeField;
    if (!ReadInteger(in, v.fSatMode))
        return false;
    failedField = kLinModeField;
    if (!ReadInteger(in, v.fLinMode))
        return false;

    if (version < 6)
        return true;
    failedField = kPhocusPathField;
    if (!ReadOurPString(in, v.fPhocusFilePath))
        return false;

    if (version < 7)
        return true;
    failedField = k24PatchField;
    if (!in.ReadBoolean(v.fIs24PatchVersion))
        return false;

    if (version < 8)
        return true;
    failedField = kReservedBooleanField;
    if (!in.ReadBoolean(v.fOldPrefsReservedBoolean))
        return false;

    if (version < 9)
        return true;
    failedField = kTargetTypeNagField;
    if (!in.ReadBoolean(v.fDSATargetTypeNag))
        return false;

    if (version < 10)
        return true;
    failedField = k48PatchField;
    if (!in.ReadBoolean(v.fIs48PatchVersion))
        return false;
    failedField = k48MiniField;
    return in.ReadBoolean(v.fIs48MiniVersion);
}

// Builds the record; the first value that the format cannot hold as it is
// stops the writing, so nothing is ever stored shortened or wrapped.
class FieldWriter
{
public:
    void WriteUInt16(qint64 value, const char* field)
    {
        if (!fProblem.isEmpty())
            return;
        if (value < 0 || value > 0xFFFF) {
            fProblem = QStringLiteral("%1 is %2, outside the range 0 to 65535 that the preferences file holds")
                           .arg(QLatin1String(field))
                           .arg(value);
            return;
        }
        fBytes.append(char(quint8(value >> 8)));
        fBytes.append(char(quint8(value & 0xFF)));
    }

    void WriteBoolean(bool value) { fBytes.append(char(value ? 1 : 0)); }

    void WritePString(const QByteArray& value, const char* field)
    {
        if (!fProblem.isEmpty())
            return;
        if (value.size() > kMaxStringBytes) {
            fProblem = QStringLiteral("%1 takes %2 bytes, and a text in the preferences file holds at most %3")
                           .arg(QLatin1String(field))
                           .arg(value.size())
                           .arg(kMaxStringBytes);
            return;
        }
        fBytes.append(char(quint8(value.size())));
        fBytes.append(value);
    }

    void WriteOurPString(const QString& text, const char* field) { WritePString(text.toUtf8(), field); }

    void WritePlainPString(const QString& text, const char* field)
    {
        for (const QChar c : text) {
            if (c.unicode() > 0xFF) {
                if (fProblem.isEmpty())
                    fProblem = QStringLiteral("%1 holds characters that the preferences file cannot store")
                                   .arg(QLatin1String(field));
                return;
            }
        }
        WritePString(text.toLatin1(), field);
    }

    const QByteArray& Bytes() const { return fBytes; }
    const QString& Problem() const { return fProblem; }

private:
    QByteArray fBytes;
    QString fProblem;
};

// The POSIX path that the file's colon path leads to, or nothing when it does
// not lead into an existing folder (the preferences folder has gone).
std::optional<QString> ResolveFile(const QString& colonPath)
{
    const QString posixPath = PosixPathFromColon(colonPath);
    if (posixPath.isEmpty())
        return std::nullopt;
    if (!QFileInfo(QFileInfo(posixPath).absolutePath()).isDir())
        return std::nullopt;
    return posixPath;
}

QString FolderGoneText(const QString& preferencesFolder)
{
    return QStringLiteral("The preferences folder \"%1\" does not exist.")
        .arg(ShownPathFromPosix(preferencesFolder));
}

// The first bytes of the file a write would replace, read once for both
// questions the write asks of it: one byte more than a sound file can hold,
// so that a longer file is told apart from one it would write. Nothing when
// there is no regular file there that opens.
std::optional<QByteArray> ReadFileInTheWay(const QString& path)
{
    RegularFile stored(path, RegularFile::kNoLimit);
    return stored.ReadStart(kLargestFile + 1);
}

// A file in the way that does not read (damaged, or of a newer version) is
// kept aside whole before it is replaced. False, with the reason, when it
// could not be; true when there is nothing to keep. `storedBytes` are what
// ReadFileInTheWay read of it.
bool KeepUnreadable(const QString& path, const QByteArray& storedBytes, QString* why)
{
    const QByteArray bytes = storedBytes.left(kLargestFile);
    PreferenceProperties scratch;
    if (bytes.isEmpty() || DecodePreferences(bytes, scratch))
        return true;
    QString reason;
    const QString copy = SafeSave::KeepDamagedCopy(path, &reason);
    if (copy.isEmpty()) {
        *why = FillPlaceholders(kErrCantKeepDamagedCopy(), {{QStringLiteral("#1"), reason}});
        return false;
    }
    qCWarning(lcFiles) << "kept a copy of the unreadable preferences file as" << copy;
    return true;
}

} // namespace

bool FitsTextField(const QString& text)
{
    return text.toUtf8().size() <= kMaxStringBytes;
}

QByteArray EncodePreferences(const PreferenceProperties& values, QString* error)
{
    FieldWriter out;
    out.WriteUInt16(kCurrentVersion, "the version");
    out.WriteOurPString(values.fMeasurementFilePath, kMeasurementPathField);
    out.WriteOurPString(values.fLRFilePath, kLRPathField);
    out.WriteOurPString(values.fACRFilePath, kACRPathField);
    for (int i = 0; i < 4; ++i)
        out.WritePString(values.fOldPrefsReservedStrings[i], kReservedStringFields[i]);
    out.WriteUInt16(values.fPresetType, kPresetTypeField);
    out.WriteBoolean(values.fCheckForUpdates);
    out.WritePlainPString(values.fCheckAfter, kCheckAfterField);
    out.WriteUInt16(values.fSatMode, kSatModeField);
    out.WriteUInt16(values.fLinMode, kLinModeField);
    out.WriteOurPString(values.fPhocusFilePath, kPhocusPathField);
    out.WriteBoolean(values.fIs24PatchVersion);
    out.WriteBoolean(values.fOldPrefsReservedBoolean);
    out.WriteBoolean(values.fDSATargetTypeNag);
    out.WriteBoolean(values.fIs48PatchVersion);
    out.WriteBoolean(values.fIs48MiniVersion);

    if (!out.Problem().isEmpty()) {
        SetError(error, out.Problem());
        return {};
    }
    SetError(error, {});
    return out.Bytes();
}

bool OldPrefsRead(const QByteArray& fields, qint64 version, PreferenceProperties& values, QString* error)
{
    bool complete = false;
    RunGuarded(fMyModuleNumber, kReadLocation, [&] {
        if (version < 0 || version > kCurrentVersion) {
            SetError(error, QStringLiteral("The preferences file has the unknown format %1.").arg(version));
            return;
        }
        FieldReader in(fields);
        const char* failedField = nullptr;
        complete = ReadFields(in, version, values, failedField);
        SetError(error, complete ? QString()
                                 : QStringLiteral("The preferences file is damaged: it ends inside %1.")
                                       .arg(QLatin1String(failedField)));
    });
    return complete;
}

bool DecodePreferences(const QByteArray& bytes, PreferenceProperties& values, QString* error)
{
    quint16 version = 0;
    FieldReader in(bytes);
    if (!in.ReadUInt16(version)) {
        SetError(error, QStringLiteral("The preferences file is damaged: it is too short to hold its format number."));
        return false;
    }
    if (version > kCurrentVersion) {
        // Newer formats only add fields after these; without them whole and
        // as this application writes them, the format number means nothing.
        PreferenceProperties scratch;
        FieldReader strict(bytes, true);
        quint16 skipped = 0;
        const char* failedField = nullptr;
        if (!strict.ReadUInt16(skipped) || !ReadFields(strict, kCurrentVersion, scratch, failedField)) {
            SetError(error, QStringLiteral("The preferences file is damaged: it begins with the unknown format "
                                           "number %1, and what follows is no preferences file.")
                                .arg(version));
            return false;
        }
        SetError(error, QStringLiteral("The preferences file was written by a newer version of the application "
                                       "(format %1; this version reads formats up to %2).")
                            .arg(version)
                            .arg(kCurrentVersion));
        return false;
    }
    return OldPrefsRead(bytes.mid(kVersionBytes), version, values, error);
}

QString OldPrefsFileAbsolutePath(const QString& preferencesFolder, const QString& appName)
{
    QString path;
    RunGuarded(fMyModuleNumber, kPathLocation, [&] {
        if (preferencesFolder.isEmpty())
            throw NilObjectException("no preferences folder");
        // Always in folder form: a folder that has gone would otherwise lose
        // its final ":" and the name would be glued onto the folder's own.
        path = ColonPathFromPosix(preferencesFolder, true) + appName + QLatin1Char(' ') + kPrefsFileEndName();
    });
    return path;
}

bool IsOldPrefsFileExists(const QString& preferencesFolder, const QString& appName)
{
    const std::optional<QString> file = ResolveFile(OldPrefsFileAbsolutePath(preferencesFolder, appName));
    return file && QFileInfo::exists(*file);
}

namespace {

// Whether a write first keeps a copy of a file in the way that does not
// read, or the caller has just read that file and kept its copy itself (so
// that a damaged file is read and decoded once at load).
enum class UnreadableFile { KeepCopy, AlreadyDealtWith };

bool WritePreferencesFile(const QString& preferencesFolder, const QString& appName,
                          const PreferenceProperties& values, QString* error, UnreadableFile unreadable)
{
    bool written = false;
    RunGuarded(fMyModuleNumber, kWriteLocation, [&] {
        const QString colonPath = OldPrefsFileAbsolutePath(preferencesFolder, appName);
        const std::optional<QString> file = ResolveFile(colonPath);
        if (!file) {
            SetError(error, FolderGoneText(preferencesFolder));
            throw NilObjectException("the preferences folder has gone");
        }
        const auto failed = [&](QString why) {
            while (why.endsWith(QLatin1Char('.')))
                why.chop(1);
            return FillPlaceholders(kErrCantSavePrefsFile(),
                                    {{QStringLiteral("#1"), ShownPathFromColon(colonPath)}, {QStringLiteral("#2"), why}});
        };

        QString problem;
        const QByteArray bytes = EncodePreferences(values, &problem);
        if (bytes.isEmpty()) {
            SetError(error, failed(problem));
            return;
        }
        // Every change and the start-up write the whole file; one that would
        // change nothing is not made, so that a full disk or a read-only
        // folder never puts a sound file at risk for nothing.
        const std::optional<QByteArray> storedBytes = ReadFileInTheWay(*file);
        // Read one byte past what a sound file can hold: equal means the
        // whole file is `bytes`.
        if (storedBytes == bytes) {
            SetError(error, {});
            written = true;
            return;
        }
        QString reason;
        if (unreadable == UnreadableFile::KeepCopy && storedBytes && !KeepUnreadable(*file, *storedBytes, &reason)) {
            SetError(error, failed(reason));
            return;
        }
        // Written beside the old file and renamed over it, so a failure at
        // any point leaves the old settings as they were.
        if (!SafeSave::WriteFile(*file, bytes, &reason)) {
            SetError(error, failed(reason));
            return;
        }
        SetError(error, {});
        written = true;
    });
    return written;
}

} // namespace

bool OldPrefsWrite(const QString& preferencesFolder, const QString& appName, const PreferenceProperties& values,
                   QString* error)
{
    return WritePreferencesFile(preferencesFolder, appName, values, error, UnreadableFile::KeepCopy);
}

bool OldPrefsDelete(const QString& preferencesFolder, const QString& appName, QString* error)
{
    bool gone = false;
    RunGuarded(fMyModuleNumber, kDeleteLocation, [&] {
        const QString colonPath = OldPrefsFileAbsolutePath(preferencesFolder, appName);
        const std::optional<QString> file = ResolveFile(colonPath);
        if (!file) {
            SetError(error, FolderGoneText(preferencesFolder));
            throw NilObjectException("the preferences folder has gone");
        }
        const QFileInfo info(*file);
        if (!info.exists() && !info.isSymLink()) {
            SetError(error, {});
            gone = true;
            return;
        }
        QFile stored(*file);
        if (!stored.remove()) {
            SetError(error, QStringLiteral("The preferences file \"%1\" could not be deleted: %2")
                                .arg(ShownPathFromColon(colonPath), stored.errorString()));
            return;
        }
        SetError(error, {});
        gone = true;
    });
    return gone;
}

bool OldPrefsOpen(const QString& preferencesFolder, const QString& appName, bool shiftKeyDown,
                  PreferenceProperties& values, QString* error, bool* written)
{
    bool clean = false;
    if (written)
        *written = false;
    RunGuarded(fMyModuleNumber, kOpenLocation, [&] {
        // Holding Shift at start-up is the user's way back to the defaults.
        if (shiftKeyDown) {
            clean = OldPrefsDelete(preferencesFolder, appName, error);
            return;
        }
        const QString colonPath = OldPrefsFileAbsolutePath(preferencesFolder, appName);
        const std::optional<QString> file = ResolveFile(colonPath);
        if (!file) {
            SetError(error, FolderGoneText(preferencesFolder));
            return;
        }

        QString problem;
        QString keptCopy;
        UnreadableFile unreadable = UnreadableFile::KeepCopy;
        const PreferenceProperties before = values;
        const QFileInfo info(*file);
        if (info.exists() || info.isSymLink()) {
            // Opened without waiting and checked on what was opened: a pipe
            // put in the file's place would otherwise hold the start-up.
            RegularFile stored(*file, RegularFile::kNoLimit);
            const std::optional<QByteArray> bytes = stored.ReadStart(kLargestFile);
            const RegularFile::Problem trouble = stored.GetProblem();
            if (trouble == RegularFile::Problem::Folder || trouble == RegularFile::Problem::NotRegular
                || (trouble == RegularFile::Problem::Missing && !info.exists())) {
                problem = QStringLiteral("The preferences file \"%1\" is not a file.").arg(ShownPathFromColon(colonPath));
            } else if (!stored.IsOpen() && trouble != RegularFile::Problem::Unreadable) {
                problem = QStringLiteral("The preferences file \"%1\" could not be opened: %2")
                              .arg(ShownPathFromColon(colonPath), stored.Error());
            } else if (!bytes) {
                problem = QStringLiteral("The preferences file \"%1\" could not be read: %2")
                              .arg(ShownPathFromColon(colonPath), stored.Error());
            } else if (DecodePreferences(*bytes, values, &problem)) {
                // Read whole: the file stays as it is, also when older.
                SetError(error, {});
                clean = true;
                return;
            } else {
                // Damaged or newer: the file about to be written takes its
                // place, so what it held is kept aside first, whole. Without
                // a copy it is not replaced: the user may still want it back.
                QString copyProblem;
                keptCopy = SafeSave::KeepDamagedCopy(*file, &copyProblem);
                unreadable = UnreadableFile::AlreadyDealtWith;
                if (!keptCopy.isEmpty()) {
                    qCWarning(lcFiles) << "kept a copy of the unreadable preferences file as" << keptCopy;
                } else if (!copyProblem.isEmpty()) {
                    values = before;
                    SetError(error, problem + QLatin1Char(' ')
                                        + FillPlaceholders(kPrefsDamagedLeft(),
                                                           {{QStringLiteral("#1"), copyProblem}}));
                    return;
                }
            }
        }

        // Missing, unreadable, damaged or newer: put a sound file of the values
        // in memory in its place, so the next start finds one.
        QString writeProblem;
        const bool replaced =
            WritePreferencesFile(preferencesFolder, appName, values, &writeProblem, unreadable);
        if (written)
            *written = replaced;
        const QString shownCopy = ShownPathFromPosix(keptCopy);
        if (!replaced) {
            if (!keptCopy.isEmpty())
                problem += QLatin1Char(' ')
                           + FillPlaceholders(kPrefsDamagedCopyKept(), {{QStringLiteral("#1"), shownCopy}});
            problem = problem.isEmpty() ? writeProblem : problem + QLatin1Char(' ') + writeProblem;
        } else if (!keptCopy.isEmpty()) {
            problem += QLatin1Char(' ') + FillPlaceholders(kPrefsResetCopyKept(), {{QStringLiteral("#1"), shownCopy}});
        } else if (!problem.isEmpty()) {
            problem += QLatin1Char(' ') + kPrefsReset();
        }
        SetError(error, problem);
        clean = problem.isEmpty();
    });
    return clean;
}

} // namespace OldPreferences
