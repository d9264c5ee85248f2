// The help window's ways from page to page: links, history, contents, index,
// search with its highlights, and the page as PDF.
#include "help/HelpBrowser.h"
#include "help/HelpLinkPolicy.h"
#include "help/HelpPdfExport.h"
#include "help/HelpWindow.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QTextCursor>
#include <QTextDocument>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace {

constexpr int kPathRole = Qt::UserRole;

const QColor kHighlight(0xff, 0xe8, 0x6b);

} // namespace

bool HelpWindow::ShowPage(const QString& pagePath)
{
    if (pagePath.isEmpty()) {
        Browser_PageRefused(QUrl());
        return false;
    }
    // Browser_PageRefused sets this flag while setSource runs, so it has to be cleared before the
    // call and read after it.
    fRequestRefused = false;
    fBrowser->setSource(QUrl::fromLocalFile(QFileInfo(pagePath).absoluteFilePath()));
    // No refusal is not enough: the browser must also have arrived at the page asked for.
    // QFileInfo compares the files, so two spellings of one path count as equal.
    return !fRequestRefused && QFileInfo(CurrentPage()) == QFileInfo(pagePath);
}

void HelpWindow::GoHome()
{
    // Cleared before the page loads, because Browser_SourceChanged applies the terms during the
    // load; the words of an earlier search would otherwise be marked on the Home page.
    fHighlightTerms.clear();
    ShowPage(PathOf(fSettings.homePage));
}

QString HelpWindow::CurrentPage() const
{
    const QUrl source = fBrowser->source();
    if (!source.isLocalFile())
        return {};
    return source.toLocalFile();
}

void HelpWindow::FollowLink(const QUrl& link)
{
    // The link is resolved against the shown page, so a relative link starts from that page's
    // place.
    const HelpLinkPolicy::Decision decision =
        HelpLinkPolicy::Resolve(fSettings.helpFolder, fBrowser->source(), link);
    switch (decision.kind) {
    case HelpLinkPolicy::Kind::External:
        if (fSettings.openExternalUrl)
            fSettings.openExternalUrl(decision.url);
        return;
    case HelpLinkPolicy::Kind::Page:
        // Only this case drops the search words; after an external or refused link the same page
        // stays in view with its marks.
        fHighlightTerms.clear();
        fBrowser->setSource(decision.url);
        return;
    case HelpLinkPolicy::Kind::Refused:
        Browser_PageRefused(link);
        return;
    }
}

void HelpWindow::Browser_AnchorClicked(const QUrl& link)
{
    FollowLink(link);
}

void HelpWindow::Browser_PageRefused(const QUrl& url)
{
    fRequestRefused = true;
    SetStatus(QStringLiteral("The help cannot show ") + url.toDisplayString(QUrl::PreferLocalFile) + QLatin1Char('.'));
}

void HelpWindow::Browser_SourceChanged(const QUrl& page)
{
    // Removes the note on an earlier link or search. SearchResult_Activated therefore saves its
    // text and puts it back after the load.
    SetStatus(QString());
    ApplyHighlights();
    // The page just loaded: source() still names the previous one while
    // this signal runs.
    SelectContentsRowOf(page.isLocalFile() ? page.toLocalFile() : QString());
}

void HelpWindow::SelectContentsRowOf(const QString& path)
{
    const QFileInfo page(path);
    for (QTreeWidgetItemIterator it(fContents); *it; ++it) {
        const QString rowPath = (*it)->data(0, kPathRole).toString();
        // Rows without a page are skipped, so an empty path selects none of them. When several
        // rows name the page, the first from the top is chosen.
        if (!rowPath.isEmpty() && QFileInfo(rowPath) == page) {
            // setCurrentItem emits currentItemChanged before it returns, and the handler in
            // BuildControls ignores it while this flag is true. The rollback restores the flag on
            // leaving the scope.
            const QScopedValueRollback selecting(fSelectingContentsRow, true);
            fContents->setCurrentItem(*it);
            return;
        }
    }
    // A page that is not in the contents leaves no row current, so the tree does not point to the
    // previous page.
    const QScopedValueRollback selecting(fSelectingContentsRow, true);
    fContents->setCurrentItem(nullptr);
}

void HelpWindow::ContentsItem_Activated(QTreeWidgetItem* item)
{
    if (!item)
        return;
    const QString path = item->data(0, kPathRole).toString();
    if (path.isEmpty()) {
        item->setExpanded(!item->isExpanded());
        return;
    }
    fHighlightTerms.clear();
    ShowPage(path);
}

void HelpWindow::IndexField_Edited(const QString& text)
{
    // The index jumps to the first keyword that begins with what was typed.
    const QString wanted = text.trimmed();
    if (wanted.isEmpty())
        return;
    // With the rows "Backup", "Color" and "Copy", typing "co" selects "Color". The row is only
    // made current, not opened; when nothing fits, the current row stays.
    for (int row = 0; row < fIndex->count(); ++row) {
        QListWidgetItem* item = fIndex->item(row);
        if (item->text().startsWith(wanted, Qt::CaseInsensitive)) {
            fIndex->setCurrentItem(item);
            fIndex->scrollToItem(item, QAbstractItemView::PositionAtTop);
            return;
        }
    }
}

void HelpWindow::IndexItem_Activated(QListWidgetItem* item)
{
    if (!item)
        return;
    fHighlightTerms.clear();
    ShowPage(item->data(kPathRole).toString());
}

int HelpWindow::RunSearch(const QString& query)
{
    fSearchResults->clear();
    // SearchResult_Activated takes the words to highlight from the field, so the field must hold
    // the query even when the caller is not the search tab.
    if (fSearchField->text() != query)
        fSearchField->setText(query);
    const std::vector<HelpSearch::Hit> hits = fSearch.Find(query);
    for (const HelpSearch::Hit& hit : hits) {
        auto* item = new QListWidgetItem(hit.title, fSearchResults);
        item->setData(kPathRole, hit.file);
    }
    if (HelpSearch::Terms(query).isEmpty())
        SetStatus(QString());
    else if (hits.empty())
        SetStatus(QStringLiteral("No page holds all of these words."));
    else
        SetStatus(hits.size() == 1 ? QStringLiteral("1 page found.")
                                   : QString::number(hits.size()) + QStringLiteral(" pages found."));
    if (!hits.empty()) {
        // Making the row current opens nothing, since only activation and clicks are connected;
        // the best hit is therefore opened by the direct call below.
        fSearchResults->setCurrentRow(0);
        SearchResult_Activated(fSearchResults->item(0));
    }
    return int(hits.size());
}

void HelpWindow::SearchResult_Activated(QListWidgetItem* item)
{
    if (!item)
        return;
    const QString status = fStatus->text();
    fHighlightTerms = fSettings.showSearchHighlights ? HelpSearch::Terms(fSearchField->text()) : QStringList();
    const QString path = item->data(kPathRole).toString();
    // The page already in view is not loaded again; only its marks are renewed, as the words may
    // have changed.
    if (QFileInfo(CurrentPage()) == QFileInfo(path))
        ApplyHighlights();
    else
        ShowPage(path);
    SetStatus(status);
}

void HelpWindow::ApplyHighlights()
{
    QList<QTextEdit::ExtraSelection> selections;
    QTextDocument* document = fBrowser->document();
    for (const QString& term : fHighlightTerms) {
        // Each search starts behind the previous match and ignores letter case by default, as the
        // counting in HelpSearch does.
        for (QTextCursor found = document->find(term); !found.isNull(); found = document->find(term, found)) {
            QTextEdit::ExtraSelection selection;
            selection.cursor = found;
            selection.format.setBackground(kHighlight);
            selections.append(selection);
        }
    }
    // Set even when the list is empty, which removes the marks of an earlier search.
    fBrowser->setExtraSelections(selections);
    if (!selections.isEmpty()) {
        // The marks are grouped by word, so this is the first place of the first word found, not
        // always the topmost mark: for "save file" the view goes to "save" even if "file" stands
        // above it.
        QTextCursor first = selections.first().cursor;
        // Without this the match would also be selected, and the selection colour would cover the
        // highlight.
        first.clearSelection();
        fBrowser->setTextCursor(first);
        fBrowser->ensureCursorVisible();
    }
}

int HelpWindow::HighlightCount() const
{
    // Places are counted per word: with the words "save" and "saved", one "saved" on the page
    // counts as 2.
    return int(fBrowser->extraSelections().size());
}

bool HelpWindow::SavePageAsPdf()
{
    const QString page = CurrentPage();
    // Only the last suffix is replaced: "a.b.htm" suggests "a.b.pdf".
    const QString suggested = page.isEmpty() ? QStringLiteral("Help.pdf")
                                             : QFileInfo(page).completeBaseName() + QStringLiteral(".pdf");
    const QString target = HelpPdfExport::ChooseTarget(this, suggested);
    if (target.isEmpty())
        return false;
    QString error;
    const QString title = fBrowser->documentTitle().isEmpty() ? fSettings.title : fBrowser->documentTitle();
    if (!HelpPdfExport::Write(*fBrowser->document(), title, target, &error)) {
        // Both values go into one arg call, so a "%2" within the path is not taken for the place
        // of the error text.
        SetStatus(QStringLiteral("The page could not be saved as %1: %2").arg(QDir::toNativeSeparators(target), error));
        return false;
    }
    SetStatus(QStringLiteral("The page was saved to ") + QDir::toNativeSeparators(target));
    return true;
}
