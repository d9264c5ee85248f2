// The help window's construction, its lists and its place on the screen.
#include "help/HelpWindow.h"

#include "help/HelpBrowser.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kPathRole = Qt::UserRole;
// Tells chapters from pages, since a chapter may carry a page path as well. The handlers for
// expanding and collapsing use it to choose the icon.
constexpr int kChapterRole = Qt::UserRole + 1;

QPushButton* MakeButton(const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

} // namespace

// fSettings is declared before fSearch, so it already holds the folder when fSearch is built from
// it; the parameter itself has been moved from by then. The controls must exist before the two
// Fill methods put rows into them.
HelpWindow::HelpWindow(HelpWindowSettings settings, QWidget* parent)
    : QWidget(parent, Qt::Window), fSettings(std::move(settings)), fSearch(fSettings.helpFolder)
{
    setWindowTitle(fSettings.title);
    BuildControls();
    FillContents();
    FillIndex();
}

HelpWindow::~HelpWindow() = default;

// Creates the controls first, then the layouts, then the connections, as each step needs the
// pointers of the one before. Every widget gets a Qt parent, which deletes it; the members only
// point to them.
void HelpWindow::BuildControls()
{
    fBack = MakeButton(QStringLiteral("Back"), this);
    fForward = MakeButton(QStringLiteral("Forward"), this);
    fHome = MakeButton(QStringLiteral("Home"), this);
    // There is no history yet. From here on the browser's backwardAvailable and forwardAvailable
    // signals switch the two buttons.
    fBack->setEnabled(false);
    fForward->setEnabled(false);
    // Without the button fPrint stays null, so every later use in this method tests it first.
    if (fSettings.showPrintButton)
        fPrint = MakeButton(QStringLiteral("Save as PDF..."), this);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(fBack);
    buttons->addWidget(fForward);
    buttons->addWidget(fHome);
    if (fPrint)
        buttons->addWidget(fPrint);
    buttons->addStretch(1);

    fTabs = new QTabWidget(this);

    fContents = new QTreeWidget(fTabs);
    fContents->setHeaderHidden(true);
    fContents->setColumnCount(1);
    fContents->setFont(fSettings.listFont);
    fTabs->addTab(fContents, QStringLiteral("Contents"));

    auto* indexPage = new QWidget(fTabs);
    fIndexField = new QLineEdit(indexPage);
    fIndexField->setPlaceholderText(QStringLiteral("Type a keyword"));
    fIndexField->setClearButtonEnabled(true);
    fIndex = new QListWidget(indexPage);
    fIndex->setFont(fSettings.listFont);
    auto* indexLayout = new QVBoxLayout(indexPage);
    indexLayout->setContentsMargins(4, 4, 4, 4);
    indexLayout->addWidget(fIndexField);
    indexLayout->addWidget(fIndex);
    fTabs->addTab(indexPage, QStringLiteral("Index"));

    auto* searchPage = new QWidget(fTabs);
    fSearchField = new QLineEdit(searchPage);
    fSearchField->setPlaceholderText(QStringLiteral("Words to find"));
    fSearchField->setClearButtonEnabled(true);
    fSearchButton = MakeButton(QStringLiteral("Search"), searchPage);
    fSearchResults = new QListWidget(searchPage);
    fSearchResults->setFont(fSettings.listFont);
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(fSearchField, 1);
    searchRow->addWidget(fSearchButton);
    auto* searchLayout = new QVBoxLayout(searchPage);
    searchLayout->setContentsMargins(4, 4, 4, 4);
    searchLayout->addLayout(searchRow);
    searchLayout->addWidget(fSearchResults);
    // The search tab is built even when the settings leave it out, and is then only hidden.
    // RunSearch can thus use its field and result list without testing for null.
    const int searchTab = fTabs->addTab(searchPage, QStringLiteral("Search"));
    fTabs->setTabVisible(searchTab, fSettings.useFullTextSearch);

    fBrowser = new HelpBrowser(fSettings.helpFolder, this);

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->addWidget(fTabs);
    splitter->addWidget(fBrowser);
    // Added width goes to the page view alone. The lists start at 260 against 640 for the page and
    // change when the user drags the handle.
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({260, 640});
    splitter->setChildrenCollapsible(false);

    fStatus = new QLabel(this);
    // The line shows addresses taken from links and error texts; as plain text, any markup in them
    // appears as typed instead of being rendered.
    fStatus->setTextFormat(Qt::PlainText);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addLayout(buttons);
    layout->addWidget(splitter, 1);
    layout->addWidget(fStatus);

    connect(fBack, &QPushButton::clicked, fBrowser, &QTextBrowser::backward);
    connect(fForward, &QPushButton::clicked, fBrowser, &QTextBrowser::forward);
    connect(fHome, &QPushButton::clicked, this, &HelpWindow::GoHome);
    if (fPrint)
        connect(fPrint, &QPushButton::clicked, this, [this] { SavePageAsPdf(); });
    connect(fBrowser, &QTextBrowser::backwardAvailable, fBack, &QWidget::setEnabled);
    connect(fBrowser, &QTextBrowser::forwardAvailable, fForward, &QWidget::setEnabled);
    connect(fBrowser, &QTextBrowser::anchorClicked, this, &HelpWindow::Browser_AnchorClicked);
    connect(fBrowser, &QTextBrowser::sourceChanged, this, &HelpWindow::Browser_SourceChanged);
    connect(fBrowser, &HelpBrowser::PageRefused, this, &HelpWindow::Browser_PageRefused);

    connect(fContents, &QTreeWidget::itemActivated, this, &HelpWindow::ContentsItem_Activated);
    connect(fContents, &QTreeWidget::itemClicked, this, &HelpWindow::ContentsItem_Activated);
    // The arrow keys choose a page as a click does; the window's own choice of
    // the row of the page shown (SelectContentsRowOf) opens nothing.
    // The page is shown once the tree has finished moving its row.
    connect(fContents, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        // A row without a page is passed over, so moving through the tree with the arrow keys does
        // not fold chapters; ContentsItem_Activated would expand or collapse such a row.
        if (fSelectingContentsRow || !item || item->data(0, kPathRole).toString().isEmpty())
            return;
        // The row is read again when the queued call runs, not captured, as it may have changed or
        // been deleted by then. Several moves made before that open only the row they end on, and
        // a page already shown is not loaded again. With the window as context, Qt drops the call
        // if the window is destroyed first.
        QMetaObject::invokeMethod(this, [this] {
            QTreeWidgetItem* current = fContents->currentItem();
            const QString path = current ? current->data(0, kPathRole).toString() : QString();
            if (!path.isEmpty() && QFileInfo(path) != QFileInfo(CurrentPage()))
                ContentsItem_Activated(current);
        }, Qt::QueuedConnection);
    });
    // An expanded page (QTreeView::expandAll marks pages too) keeps its sheet.
    connect(fContents, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
        if (item->data(0, kChapterRole).toBool())
            item->setIcon(0, fSettings.iconCategoryOpen);
    });
    connect(fContents, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) {
        if (item->data(0, kChapterRole).toBool())
            item->setIcon(0, fSettings.iconCategory);
    });

    // textEdited reports only the user's typing, not setText, so a text set by the program does
    // not move the index row.
    connect(fIndexField, &QLineEdit::textEdited, this, &HelpWindow::IndexField_Edited);
    // Return opens the row that IndexField_Edited made current, so a keyword can be typed and
    // opened without leaving the field.
    connect(fIndexField, &QLineEdit::returnPressed, this, [this] {
        if (QListWidgetItem* item = fIndex->currentItem())
            IndexItem_Activated(item);
    });
    connect(fIndex, &QListWidget::itemActivated, this, &HelpWindow::IndexItem_Activated);
    connect(fIndex, &QListWidget::itemClicked, this, &HelpWindow::IndexItem_Activated);

    connect(fSearchButton, &QPushButton::clicked, this, [this] { RunSearch(fSearchField->text()); });
    connect(fSearchField, &QLineEdit::returnPressed, this, [this] { RunSearch(fSearchField->text()); });
    connect(fSearchResults, &QListWidget::itemActivated, this, &HelpWindow::SearchResult_Activated);
    connect(fSearchResults, &QListWidget::itemClicked, this, &HelpWindow::SearchResult_Activated);

    // The keys of a document window: Escape and Ctrl+W close it, Ctrl+F goes
    // to the search (to the index when the search is left out).
    for (const QKeySequence& keys : {QKeySequence(Qt::Key_Escape), QKeySequence(QKeySequence::Close)}) {
        auto* shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, &QWidget::close);
    }
    auto* find = new QShortcut(QKeySequence(QKeySequence::Find), this);
    find->setContext(Qt::WindowShortcut);
    connect(find, &QShortcut::activated, this, &HelpWindow::GoToSearch);
}

void HelpWindow::GoToSearch()
{
    QLineEdit* field = fSettings.useFullTextSearch ? fSearchField : fIndexField;
    // setCurrentWidget needs the tab's own page, so both fields must stay direct children of their
    // tab pages. The tab is switched before the focus is set, because a field on a hidden page
    // cannot take it yet.
    fTabs->setCurrentWidget(field->parentWidget());
    field->setFocus(Qt::ShortcutFocusReason);
    field->selectAll();
}

QString HelpWindow::PathOf(const QString& file) const
{
    // An empty file name must give an empty path: joined to the folder it would name the folder
    // itself, and the row would seem to have a page.
    if (file.isEmpty() || fSettings.helpFolder.isEmpty())
        return {};
    // With the folder "/help", "sub/../a.htm" becomes "/help/a.htm". Only the text of the path is
    // worked out; whether the file exists or lies in the folder is not checked here.
    return QDir::cleanPath(QDir(fSettings.helpFolder).absoluteFilePath(file));
}

void HelpWindow::FillContents()
{
    fContents->clear();
    AddContentsRows(nullptr, HelpContentsFiles::LoadToc(fSettings.helpFolder));
}

// Adds the rows depth first, calling itself for the children of each chapter. A null parent stands
// for the top level. Building an item with its parent or the tree appends it there and hands over
// ownership, so the rows keep their order and need no delete.
void HelpWindow::AddContentsRows(QTreeWidgetItem* parent, const std::vector<HelpTocNode>& rows)
{
    for (const HelpTocNode& row : rows) {
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(fContents);
        item->setText(0, row.title);
        // A chapter with no file of its own gets an empty path, which makes a click on it expand
        // or collapse it.
        item->setData(0, kPathRole, PathOf(row.file));
        item->setData(0, kChapterRole, row.chapter);
        item->setIcon(0, row.chapter ? fSettings.iconCategory : fSettings.iconPage);
        if (row.chapter)
            AddContentsRows(item, row.children);
    }
}

void HelpWindow::FillIndex()
{
    fIndex->clear();
    // The rows keep the order in which IndexRows returns them. That order matters to
    // IndexField_Edited, which takes the first row that fits.
    for (const HelpIndexRow& row : HelpContentsFiles::IndexRows(HelpContentsFiles::LoadIndex(fSettings.helpFolder),
                                                 HelpContentsFiles::LoadToc(fSettings.helpFolder))) {
        auto* item = new QListWidgetItem(row.text, fIndex);
        item->setData(kPathRole, PathOf(row.file));
    }
}

void HelpWindow::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    NoteGeometry();
}

void HelpWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    NoteGeometry();
}

void HelpWindow::closeEvent(QCloseEvent* event)
{
    // The window is still visible while its close event runs. Once it is hidden, NoteGeometry
    // would ignore the call and the last place would be lost.
    NoteGeometry();
    QWidget::closeEvent(event);
}

void HelpWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The event comes both when the window gains and when it loses activation; only the loss is
    // noted.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        NoteGeometry();
}

void HelpWindow::NoteGeometry()
{
    // Before the window is shown its geometry is only what it was given; a
    // minimised window's says nothing about where the user wants it.
    if (!isVisible() || isMinimized() || !fSettings.noteGeometry)
        return;
    // geometry() leaves out the window frame, so the noted rectangle fits setGeometry, whereas
    // move() would count the frame in.
    fSettings.noteGeometry(geometry());
}

void HelpWindow::SetStatus(const QString& text)
{
    fStatus->setText(text);
}
