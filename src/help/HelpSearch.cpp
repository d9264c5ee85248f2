/*
 * Finds the help pages that hold all words of a query and ranks them. Find splits the query with
 * Terms, has Load fill the page list on the first real search, then counts each word in each
 * page's text and title. The list and its loaded flag are mutable, so the const Find can fill
 * them; nothing here locks them.
 */
#include "help/HelpSearch.h"

#include "help/HelpLinkPolicy.h"
#include "platform/RegularFile.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextDocument>

#include <algorithm>
#include <optional>

namespace {

// A document that only gives text: it never loads the pictures or style
// sheets a page names, which the search has no use for.
class TextOnlyDocument : public QTextDocument
{
protected:
    QVariant loadResource(int, const QUrl&) override { return {}; }
};

int Occurrences(const QString& haystack, const QString& needle)
{
    // The search goes on behind each match, so matches do not overlap: "aa" occurs twice in
    // "aaaa". The needle must not be empty, or the position would stand still and the loop would
    // not end; Terms yields no empty words.
    int count = 0;
    for (qsizetype at = haystack.indexOf(needle, 0, Qt::CaseInsensitive); at >= 0;
         at = haystack.indexOf(needle, at + needle.size(), Qt::CaseInsensitive))
        ++count;
    return count;
}

} // namespace

HelpSearch::HelpSearch(QString helpFolder) : fHelpFolder(std::move(helpFolder)) {}

QStringList HelpSearch::Terms(const QString& query)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    QStringList terms;
    for (const QString& word : query.split(blanks, Qt::SkipEmptyParts)) {
        if (!terms.contains(word, Qt::CaseInsensitive))
            terms.append(word);
    }
    return terms;
}

void HelpSearch::Load() const
{
    // Set before the early return, so a folder without pages is not read again by the next search.
    fLoaded = true;
    if (fHelpFolder.isEmpty())
        return;
    const QDir folder(fHelpFolder);
    const QStringList names =
        folder.entryList({QStringLiteral("*.htm"), QStringLiteral("*.html")}, QDir::Files | QDir::Readable, QDir::Name);
    for (const QString& name : names) {
        const QString path = folder.filePath(name);
        // A link in the folder may lead to a file outside it; such a page is left out.
        if (!HelpLinkPolicy::IsInsideFolder(fHelpFolder, path))
            continue;
        const std::optional<QByteArray> page = RegularFile::Read(path, kMaxPageSize);
        if (!page)
            continue;
        TextOnlyDocument document;
        document.setHtml(QString::fromUtf8(*page));
        QString title = document.metaInformation(QTextDocument::DocumentTitle).trimmed();
        if (title.isEmpty())
            title = name;
        fPages.push_back({QFileInfo(path).absoluteFilePath(), title, document.toPlainText()});
    }
}

std::vector<HelpSearch::Hit> HelpSearch::Find(const QString& query) const
{
    const QStringList terms = Terms(query);
    if (terms.isEmpty())
        return {};
    if (!fLoaded)
        Load();

    std::vector<Hit> hits;
    for (const Page& page : fPages) {
        int total = 0;
        bool all = true;
        for (const QString& term : terms) {
            // Two places in the text and one in the title make 3. A single word with no match
            // drops the page, however often the others occur.
            const int count = Occurrences(page.text, term) + Occurrences(page.title, term);
            if (count == 0) {
                all = false;
                break;
            }
            total += count;
        }
        if (all)
            hits.push_back({page.file, page.title, total});
    }
    // Pages equal in count and title keep the file name order Load read them in, as the sort is
    // stable.
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        if (a.count != b.count)
            return a.count > b.count;
        return a.title.compare(b.title, Qt::CaseInsensitive) < 0;
    });
    return hits;
}
