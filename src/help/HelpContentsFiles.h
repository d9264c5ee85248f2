#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

// One row of the help's contents: a chapter (which may hold further rows and
// may have a page of its own) or a page. `file` is a file name relative to
// the help folder, as written in the contents file.
struct HelpTocNode
{
    QString title;
    QString file;
    bool chapter = false;
    std::vector<HelpTocNode> children;
};

// One keyword of the help's index and the page it leads to.
struct HelpIndexEntry
{
    QString term;
    QString file;
};

// One row of the Index tab: what it shows and the page it opens.
struct HelpIndexRow
{
    QString text;
    QString file;
};

// The two description files of a help folder.
//
// Contents, "uhtoc.xml":
//     <toc>
//       <page title="Welcome" file="INF_Welcome.htm"/>
//       <chapter title="Calibrating" file="optional.htm">
//         <page title="Fitting the grid" file="FittingGrid.htm"/>
//         <chapter title="...">...</chapter>
//       </chapter>
//     </toc>
// Index, "uhindex.xml":
//     <index>
//       <entry term="grid" file="FittingGrid.htm"/>
//     </index>
//
// The files ship with the application but can be edited or damaged like any
// file on disk: a file that is missing, not well-formed, of another root
// element, nested deeper than kMaxTocDepth or larger than kMaxFileSize gives
// an empty list. Rows without a file (pages, entries) or without a term
// (entries) are left out; unknown elements are skipped with what they hold.
namespace HelpContentsFiles {

inline constexpr const char* kTocFileName = "uhtoc.xml";
inline constexpr const char* kIndexFileName = "uhindex.xml";
inline constexpr int kMaxTocDepth = 16;
inline constexpr qint64 kMaxFileSize = 4 * 1024 * 1024;

std::vector<HelpTocNode> ParseToc(const QByteArray& xml);
std::vector<HelpIndexEntry> ParseIndex(const QByteArray& xml);

// The rows of the Index tab: the keywords in alphabetical order, whatever
// their case. A keyword that leads to more than one page gets a row per page
// that names the page by its title in the contents ("chart variant
// (Preferences)"), so that no two rows read the same; a keyword listed twice
// for one page gets one row.
std::vector<HelpIndexRow> IndexRows(std::vector<HelpIndexEntry> entries, const std::vector<HelpTocNode>& toc);

// The files of the folder, read and parsed.
std::vector<HelpTocNode> LoadToc(const QString& helpFolder);
std::vector<HelpIndexEntry> LoadIndex(const QString& helpFolder);

} // namespace HelpContentsFiles
