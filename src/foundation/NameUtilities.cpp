#include "foundation/NameUtilities.h"

#include "foundation/FileTypes.h"
#include "foundation/Guarded.h"

#include <QApplication>
#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>
#include <QUuid>
#include <QWidget>

namespace NameUtilities {

namespace {

constexpr qint64 kLocationFirstVisibleWindow = 16;
constexpr qint64 kLocationReplaceLineFeeds = 26;
constexpr qint64 kLocationRestoreLineFeeds = 27;
constexpr qint64 kLocationFixNameForChar = 30;
constexpr qint64 kLocationStripIllegalChars = 31;

const QChar kLineFeed(10);
const QChar kLineFeedStandIn(1);

bool IsDotName(const QString& name)
{
    return name == QLatin1String(".") || name == QLatin1String("..");
}

// Document windows and dialogs; the kinds that float above them or have no
// frame of their own are not what a caller looking for "the front window"
// wants.
bool IsDocumentOrDialog(const QWidget* widget)
{
    if (widget->windowFlags().testFlag(Qt::FramelessWindowHint))
        return false;
    const Qt::WindowType type = widget->windowType();
    return type == Qt::Window || type == Qt::Dialog;
}

bool Qualifies(const QWidget* widget)
{
    return widget && widget->isWindow() && widget->isVisible() && IsDocumentOrDialog(widget);
}

} // namespace

bool DoFixNameForChar(QString& name, const QString& ch, qint64 moduleNumber)
{
    bool changed = false;
    RunGuarded(moduleNumber, kLocationFixNameForChar, [&] {
        if (ch.isEmpty() || !name.contains(ch))
            return;
        QString fixed = name;
        fixed.remove(ch);
        name = fixed;
        changed = true;
    });
    return changed;
}

bool DoStripIllegalChars(QString& name, qint64 moduleNumber)
{
    bool changed = false;
    RunGuarded(moduleNumber, kLocationStripIllegalChars, [&] {
        QString cleaned = name;
        // Each character is removed whatever the earlier steps found.
        const bool removedSlash = DoFixNameForChar(cleaned, QStringLiteral("/"), moduleNumber);
        const bool removedColon = DoFixNameForChar(cleaned, QStringLiteral(":"), moduleNumber);
        // The file system ends a name at NUL, so what follows it would be lost.
        const bool removedNul = DoFixNameForChar(cleaned, QString(QChar(0)), moduleNumber);
        // "." and ".." name the chosen folder and its parent, never a new file.
        const bool removedDots = IsDotName(cleaned);
        if (removedDots)
            cleaned.clear();
        name = cleaned;
        changed = removedSlash || removedColon || removedNul || removedDots;
    });
    return changed;
}

bool IsUsableFileName(const QString& name)
{
    return !name.isEmpty() && !IsDotName(name) && !name.contains(u'/') && !name.contains(u':')
           && !name.contains(QChar(0));
}

QString GetUUID()
{
    const QByteArray bytes = QUuid::createUuid().toRfc4122();
    QString digits;
    for (const char byte : bytes)
        digits += Get2ByteHex(QString::number(quint8(byte), 16).toUpper());
    return digits.mid(0, 8) + u'-' + digits.mid(8, 4) + u'-' + digits.mid(12, 4) + u'-'
           + digits.mid(16, 4) + u'-' + digits.mid(20, 12);
}

QString Get2ByteHex(const QString& s)
{
    if (s.size() == 2)
        return s;
    return u'0' + s;
}

bool UseLRPresetFile(qint64 presetType)
{
    return presetType == 0;
}

bool UseACRPresetFile(qint64 presetType)
{
    return presetType == 1;
}

bool IsInvisible(const QString&)
{
    return false;
}

bool HasPresetFile(const QString& presetFolderItem)
{
    return !presetFolderItem.isEmpty() && QFileInfo::exists(presetFolderItem);
}

bool IsFileSidecar(const QString& presetFolderItem)
{
    return HasPresetFile(presetFolderItem) && FileTypes::TextSidecar().Matches(presetFolderItem);
}

QString ReplaceLineFeeds(const QString& s, qint64 moduleNumber)
{
    QString result;
    RunGuarded(moduleNumber, kLocationReplaceLineFeeds, [&] {
        QString replaced = s;
        replaced.replace(kLineFeed, kLineFeedStandIn);
        result = replaced;
    });
    return result;
}

QString RestoreLineFeeds(const QString& s, qint64 moduleNumber)
{
    QString result;
    RunGuarded(moduleNumber, kLocationRestoreLineFeeds, [&] {
        QString restored = s;
        restored.replace(kLineFeedStandIn, kLineFeed);
        result = restored;
    });
    return result;
}

void AllowEventsFor(qint64 ticks)
{
    if (ticks <= 0)
        return;
    const qint64 waitMs = ticks * 1000 / 60;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < waitMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, int(waitMs - clock.elapsed()));
        // Without events to handle the loop would spin; a short nap keeps it
        // from taking a whole core while it waits.
        QThread::msleep(1);
    }
}

QWidget* FirstVisibleWindow(qint64 moduleNumber)
{
    QWidget* found = nullptr;
    RunGuarded(moduleNumber, kLocationFirstVisibleWindow, [&] {
        // Qt keeps no front-to-back order of windows; the active window is
        // the one the user sees in front.
        QWidget* active = QApplication::activeWindow();
        if (Qualifies(active)) {
            found = active;
            return;
        }
        const QWidgetList windows = QApplication::topLevelWidgets();
        for (QWidget* window : windows) {
            if (Qualifies(window)) {
                found = window;
                return;
            }
        }
    });
    return found;
}

bool IsRosetta()
{
    return false;
}

bool GetWindowsInfo()
{
    return false;
}

bool DoParseLauncher()
{
    return true;
}

} // namespace NameUtilities
