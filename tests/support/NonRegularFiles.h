#pragma once

#include <QDir>
#include <QFile>
#include <QString>

#include <functional>
#include <vector>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

// Things other than regular files, put where a program expects one.
namespace NonRegularFiles {

// A character device like /dev/zero (major 1, minor 5), made at `path`: a
// copy that lives in the test's own folder, so that a save that wrongly
// replaced it would harm nothing outside. Only root may make one.
inline bool MakeZeroDevice(const QString& path)
{
    return ::mknod(QFile::encodeName(path).constData(), S_IFCHR | 0666, makedev(1, 5)) == 0;
}

inline bool MakePipe(const QString& path)
{
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

inline bool MakeLink(const QString& target, const QString& path)
{
    return ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(path).constData()) == 0;
}

// What stands at a path, without following a link: its kind, its device
// number, and for a link where it leads.
struct Standing
{
    mode_t kind = 0; // S_IFMT bits; 0 for nothing
    dev_t device = 0;
    QString linkTarget;

    bool operator==(const Standing&) const = default;
};

inline Standing StandingAt(const QString& path)
{
    Standing standing;
    struct stat info = {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return standing;
    standing.kind = info.st_mode & S_IFMT;
    standing.device = info.st_rdev;
    if (S_ISLNK(info.st_mode))
        standing.linkTarget = QFile::symLinkTarget(path);
    return standing;
}

// Places where nothing may put a new file in place of what stands there.
struct Place
{
    const char* name;
    // Makes the thing at `path`, with `dir` for anything it leads to.
    std::function<bool(const QString& dir, const QString& path)> make;
    enum class Who { Anyone, Root, NotRoot };
    // Only root can make a device; see below for NotRoot.
    Who who = Who::Anyone;

    bool AppliesHere() const { return who == Who::Anyone || (who == Who::Root) == (::geteuid() == 0); }
};

inline std::vector<Place> NotRegularPlaces()
{
    return {
        {"a pipe", [](const QString&, const QString& path) { return MakePipe(path); }},
        {"a link to a pipe",
         [](const QString& dir, const QString& path) {
             return MakePipe(dir + QStringLiteral("/pipe")) && MakeLink(dir + QStringLiteral("/pipe"), path);
         }},
        {"a link to nothing",
         [](const QString& dir, const QString& path) { return MakeLink(dir + QStringLiteral("/gone/file"), path); }},
        {"a folder", [](const QString&, const QString& path) { return QDir().mkdir(path); }},
        {"a device", [](const QString&, const QString& path) { return MakeZeroDevice(path); }, Place::Who::Root},
        {"a link to a device",
         [](const QString& dir, const QString& path) {
             return MakeZeroDevice(dir + QStringLiteral("/zero")) && MakeLink(dir + QStringLiteral("/zero"), path);
         },
         Place::Who::Root},
        // The same for a user who cannot make a device. Never for root: a
        // save that went wrong would replace the system's own /dev/null.
        {"a link to /dev/null",
         [](const QString&, const QString& path) { return MakeLink(QStringLiteral("/dev/null"), path); },
         Place::Who::NotRoot},
    };
}

} // namespace NonRegularFiles
