/*
 * Turns the two XML files of a help folder into the contents tree and the index rows. LoadToc and
 * LoadIndex fetch the bytes through ReadSmallFile and pass them to ParseToc and ParseIndex, which
 * drop everything gathered so far when the document turns out damaged at any point. ReadTocRows
 * calls itself for each chapter on one shared forward-only reader, so every level must consume
 * exactly its own element. IndexRows then joins the entries with the contents, which supply the
 * page titles.
 */
#include "help/HelpContentsFiles.h"

#include "platform/RegularFile.h"

#include <QDir>
#include <QHash>
#include <QXmlStreamReader>

#include <algorithm>
#include <functional>

namespace {

QString Attribute(const QXmlStreamReader& reader, const char* name)
{
    return reader.attributes().value(QLatin1String(name)).toString().trimmed();
}

// Reads the rows inside the element the reader stands on, up to its end.
// False when the document is damaged or nested too deeply.
bool ReadTocRows(QXmlStreamReader& reader, std::vector<HelpTocNode>& rows, int depth)
{
    // The rows directly under the root are depth 1, and a chapter's inside counts as one deeper
    // even when it is empty: fifteen nested chapters pass, a sixteenth rejects the whole document.
    // The limit also bounds the recursion.
    if (depth > HelpContentsFiles::kMaxTocDepth)
        return false;
    while (reader.readNextStartElement()) {
        const auto name = reader.name();
        if (name == QLatin1String("chapter")) {
            HelpTocNode chapter;
            chapter.chapter = true;
            chapter.title = Attribute(reader, "title");
            chapter.file = Attribute(reader, "file");
            // The attributes are taken before this call, because it moves the reader on to the
            // chapter's end tag.
            if (!ReadTocRows(reader, chapter.children, depth + 1))
                return false;
            if (chapter.title.isEmpty())
                chapter.title = chapter.file;
            // A chapter with neither title nor file is still kept when it has children, which
            // would otherwise vanish with it.
            if (!chapter.title.isEmpty() || !chapter.children.empty())
                rows.push_back(std::move(chapter));
        } else if (name == QLatin1String("page")) {
            HelpTocNode page;
            page.title = Attribute(reader, "title");
            page.file = Attribute(reader, "file");
            // Moves past the page's end tag; left unread, that tag would end the loop as if the
            // parent had closed.
            reader.skipCurrentElement();
            if (page.title.isEmpty())
                page.title = page.file;
            if (!page.file.isEmpty())
                rows.push_back(std::move(page));
        } else {
            reader.skipCurrentElement();
        }
    }
    // The loop stops both at the parent's end tag and at an error, and only this check tells them
    // apart.
    return !reader.hasError();
}

QByteArray ReadSmallFile(const QString& helpFolder, const char* name)
{
    // QDir takes an empty path as the current directory, so the file would be looked for there.
    if (helpFolder.isEmpty())
        return {};
    return RegularFile::Read(QDir(helpFolder).filePath(QString::fromLatin1(name)), HelpContentsFiles::kMaxFileSize)
        .value_or(QByteArray());
}

} // namespace

namespace HelpContentsFiles {

std::vector<HelpTocNode> ParseToc(const QByteArray& xml)
{
    if (xml.size() > kMaxFileSize)
        return {};
    QXmlStreamReader reader(xml);
    if (!reader.readNextStartElement() || reader.name() != QLatin1String("toc"))
        return {};
    std::vector<HelpTocNode> rows;
    if (!ReadTocRows(reader, rows, 1))
        return {};
    // Whatever follows the root must be well-formed too.
    while (!reader.atEnd())
        reader.readNext();
    if (reader.hasError())
        return {};
    return rows;
}

std::vector<HelpIndexEntry> ParseIndex(const QByteArray& xml)
{
    if (xml.size() > kMaxFileSize)
        return {};
    QXmlStreamReader reader(xml);
    if (!reader.readNextStartElement() || reader.name() != QLatin1String("index"))
        return {};
    std::vector<HelpIndexEntry> entries;
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("entry")) {
            HelpIndexEntry entry{Attribute(reader, "term"), Attribute(reader, "file")};
            if (!entry.term.isEmpty() && !entry.file.isEmpty())
                entries.push_back(std::move(entry));
        }
        reader.skipCurrentElement();
    }
    // An error inside the loop above also makes atEnd() true, and the check that follows then
    // discards the entries.
    while (!reader.atEnd())
        reader.readNext();
    if (reader.hasError())
        return {};
    return entries;
}

std::vector<HelpIndexRow> IndexRows(std::vector<HelpIndexEntry> entries, const std::vector<HelpTocNode>& toc)
{
    QHash<QString, QString> titles;
    std::function<void(const std::vector<HelpTocNode>&)> collect = [&](const std::vector<HelpTocNode>& rows) {
        for (const HelpTocNode& row : rows) {
            // The first row that names a file, parents before children, decides the title.
            if (!row.file.isEmpty() && !titles.contains(row.file))
                titles.insert(row.file, row.title);
            collect(row.children);
        }
    };
    collect(toc);

    // A stable sort keeps equal keywords in file order, so the first spelling listed is the one
    // shown and its pages keep their order.
    std::stable_sort(entries.begin(), entries.end(), [](const HelpIndexEntry& a, const HelpIndexEntry& b) {
        return a.term.compare(b.term, Qt::CaseInsensitive) < 0;
    });
    const auto sameTerm = [](const HelpIndexEntry& a, const HelpIndexEntry& b) {
        return a.term.compare(b.term, Qt::CaseInsensitive) == 0;
    };
    std::vector<HelpIndexRow> rows;
    for (auto first = entries.begin(); first != entries.end();) {
        auto last = std::find_if_not(first, entries.end(), [&](const HelpIndexEntry& e) { return sameTerm(e, *first); });
        std::vector<QString> files;
        for (auto it = first; it != last; ++it)
            if (std::find(files.begin(), files.end(), it->file) == files.end())
                files.push_back(it->file);
        // With "grid" for A.htm, then "Grid" for A.htm and B.htm, files holds two names and the
        // rows read "grid (title of A)" and "grid (title of B)". A page that the contents do not
        // list shows its file name instead.
        for (const QString& file : files) {
            QString text = first->term;
            if (files.size() > 1)
                text += QStringLiteral(" (") + titles.value(file, file) + u')';
            rows.push_back({text, file});
        }
        first = last;
    }
    return rows;
}

std::vector<HelpTocNode> LoadToc(const QString& helpFolder)
{
    return ParseToc(ReadSmallFile(helpFolder, kTocFileName));
}

std::vector<HelpIndexEntry> LoadIndex(const QString& helpFolder)
{
    return ParseIndex(ReadSmallFile(helpFolder, kIndexFileName));
}

} // namespace HelpContentsFiles
