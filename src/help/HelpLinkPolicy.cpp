/*
 * Sorts a link into a page of the help folder, an external web address or, as a default Decision,
 * neither. Resolve first makes the link absolute, then judges it by scheme, and asks
 * IsInsideFolder about local files. That test compares canonical paths, which CanonicalOf also
 * works out for files that do not exist, so a Page result does not promise that the file is there
 * or passes IsPageFile.
 */
#include "help/HelpLinkPolicy.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace {

// The canonical form of a path that may not exist: the deepest existing
// folder on its way is resolved, the missing rest appended as written.
QString CanonicalOf(const QString& path)
{
    const QFileInfo info(path);
    const QString direct = info.canonicalFilePath();
    if (!direct.isEmpty())
        return direct;

    // If only /help exists, /help/a/b.htm climbs two levels, collects "a" and "b.htm" in missing,
    // and comes back as the canonical /help with a/b.htm appended.
    QString current = QDir::cleanPath(info.absoluteFilePath());
    QStringList missing;
    for (;;) {
        const QString canonical = QFileInfo(current).canonicalFilePath();
        if (!canonical.isEmpty())
            return QDir::cleanPath(canonical + QLatin1Char('/') + missing.join(QLatin1Char('/')));
        const QString parent = QFileInfo(current).path();
        // The root is its own parent, so without this stop the loop would never end.
        if (parent == current)
            return {};
        missing.prepend(QFileInfo(current).fileName());
        current = parent;
    }
}

} // namespace

namespace HelpLinkPolicy {

bool IsInsideFolder(const QString& helpFolder, const QString& path)
{
    if (helpFolder.isEmpty() || path.isEmpty())
        return false;
    const QString root = QFileInfo(helpFolder).canonicalFilePath();
    if (root.isEmpty() || !QFileInfo(root).isDir())
        return false;
    const QString candidate = CanonicalOf(path);
    if (candidate.isEmpty())
        return false;
    if (candidate == root)
        return true;
    // The closing slash keeps a sibling such as /help2/x.htm from matching the root /help.
    const QString prefix = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
    return candidate.startsWith(prefix);
}

bool IsPageFile(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("htm") || suffix == QLatin1String("html");
}

Decision Resolve(const QString& helpFolder, const QUrl& base, const QUrl& link)
{
    if (!link.isValid())
        return {};

    QUrl effectiveBase = base;
    // Without the slash at the end, resolving a relative link would replace the folder's own name
    // instead of adding to it.
    if (effectiveBase.isEmpty() && !helpFolder.isEmpty())
        effectiveBase = QUrl::fromLocalFile(QDir(helpFolder).absolutePath() + QLatin1Char('/'));
    const QUrl target = link.isRelative() ? effectiveBase.resolved(link) : link;

    const QString scheme = target.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
        if (target.host().isEmpty())
            return {};
        return {Kind::External, target};
    }
    if (scheme != QLatin1String("file") || !target.isLocalFile())
        return {};
    // A file URL that names another machine is not a file of ours.
    if (!target.host().isEmpty() && target.host() != QLatin1String("localhost"))
        return {};

    const QString path = target.toLocalFile();
    if (!IsInsideFolder(helpFolder, path))
        return {};
    QUrl page = QUrl::fromLocalFile(QDir::cleanPath(path));
    // A URL made from a path has no fragment, so the anchor within the page is carried over here.
    page.setFragment(target.fragment());
    return {Kind::Page, page};
}

} // namespace HelpLinkPolicy
