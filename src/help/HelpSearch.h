#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// Full-text search over the pages of a help folder. The pages' text is read
// once, on the first search, and kept: the help is a handful of small files
// that do not change while the application runs.
//
// A query is split into words at white space; a page matches when it holds
// every word, letter case ignored, anywhere in its text or title. Hits come
// best first: most occurrences, then title.
class HelpSearch
{
public:
    struct Hit
    {
        QString file;  // absolute path of the page
        QString title; // the page's <title>, else its file name
        int count = 0; // occurrences of all words together
    };

    explicit HelpSearch(QString helpFolder);

    std::vector<Hit> Find(const QString& query) const;

    // The words of a query, in their order, without repeats.
    static QStringList Terms(const QString& query);

    // Pages larger than this are left out of the search.
    static constexpr qint64 kMaxPageSize = 4 * 1024 * 1024;

private:
    struct Page
    {
        QString file;
        QString title;
        QString text;
    };

    void Load() const;

    QString fHelpFolder;
    mutable bool fLoaded = false;
    mutable std::vector<Page> fPages;
};
