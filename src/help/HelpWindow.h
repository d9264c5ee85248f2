#pragma once

#include "help/HelpContentsFiles.h"
#include "help/HelpSearch.h"
#include "help/HelpWindowSettings.h"

#include <QStringList>
#include <QWidget>

class HelpBrowser;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

// The help window: a contents tree, an index and a full-text search beside
// the page view, with Back, Forward, Home and a button that saves the page as
// PDF. It is not modal. It shows only pages of its help folder; web links go
// to the desktop's browser and every other link is refused with a note in
// the window's status line.
class HelpWindow : public QWidget
{
    Q_OBJECT

public:
    explicit HelpWindow(HelpWindowSettings settings, QWidget* parent = nullptr);
    ~HelpWindow() override;

    // Shows the page at this POSIX path; false (and the view unchanged) when
    // the page lies outside the help folder, is no page or does not exist.
    bool ShowPage(const QString& pagePath);
    // The Home button.
    void GoHome();
    // The search tab: runs the query, lists the pages that hold all its words
    // and opens the best one with its words highlighted. The number of pages
    // found.
    int RunSearch(const QString& query);
    // Follows a link of the shown page as a click on it does.
    void FollowLink(const QUrl& link);
    // The print button: asks for a PDF file and writes the shown page to it.
    // False when cancelled or when the file could not be written.
    bool SavePageAsPdf();

    // The shown page, as an absolute POSIX path ("" before the first page).
    QString CurrentPage() const;
    // How many places of the shown page are highlighted.
    int HighlightCount() const;
    const HelpWindowSettings& Settings() const { return fSettings; }

    // Controls, for the engine and for tests.
    HelpBrowser* Browser() const { return fBrowser; }
    QTabWidget* Tabs() const { return fTabs; }
    QTreeWidget* ContentsTree() const { return fContents; }
    QListWidget* IndexList() const { return fIndex; }
    QLineEdit* IndexField() const { return fIndexField; }
    QLineEdit* SearchField() const { return fSearchField; }
    QListWidget* SearchResults() const { return fSearchResults; }
    QPushButton* BackButton() const { return fBack; }
    QPushButton* ForwardButton() const { return fForward; }
    QPushButton* HomeButton() const { return fHome; }
    // Null when the settings leave the print button out.
    QPushButton* PrintButton() const { return fPrint; }
    QLabel* StatusLine() const { return fStatus; }

protected:
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void BuildControls();
    void FillContents();
    void AddContentsRows(QTreeWidgetItem* parent, const std::vector<HelpTocNode>& rows);
    void FillIndex();
    // Ctrl+F: the search tab and its field.
    void GoToSearch();
    QString PathOf(const QString& file) const;

    void ContentsItem_Activated(QTreeWidgetItem* item);
    void IndexField_Edited(const QString& text);
    void IndexItem_Activated(QListWidgetItem* item);
    void SearchResult_Activated(QListWidgetItem* item);
    void Browser_AnchorClicked(const QUrl& link);
    void Browser_SourceChanged(const QUrl& page);
    void Browser_PageRefused(const QUrl& url);

    void ApplyHighlights();
    void SelectContentsRowOf(const QString& path);
    void NoteGeometry();
    void SetStatus(const QString& text);

    HelpWindowSettings fSettings;
    HelpSearch fSearch;
    QStringList fHighlightTerms;
    bool fRequestRefused = false;

    HelpBrowser* fBrowser = nullptr;
    // True while the window itself moves the Contents' current row.
    bool fSelectingContentsRow = false;
    QTabWidget* fTabs = nullptr;
    QTreeWidget* fContents = nullptr;
    QListWidget* fIndex = nullptr;
    QLineEdit* fIndexField = nullptr;
    QLineEdit* fSearchField = nullptr;
    QPushButton* fSearchButton = nullptr;
    QListWidget* fSearchResults = nullptr;
    QPushButton* fBack = nullptr;
    QPushButton* fForward = nullptr;
    QPushButton* fHome = nullptr;
    QPushButton* fPrint = nullptr;
    QLabel* fStatus = nullptr;
};
