// The menu bar, its automatic enabling and the menu commands.
#include "support/AppSandbox.h"
#include "app/Menu.h"
#include "averaging/AverageDialog.h"
#include "dialogs/FileChooser.h"
#include "foundation/Exceptions.h"
#include "foundation/FileTypes.h"
#include "platform/ColonPath.h"
#include "platform/PlainMessageBox.h"
#include "support/FileDialogNames.h"
#include "support/ImageFixtures.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QUrl>

#include <map>

namespace {

// Checks the one menu bar that the whole run shares: its entries against a table, its access keys,
// the Edit entries on a focused text field, and the commands the application binds to it.
// AutoEnable() works out afresh which entries are on, so tests call it after a change of focus,
// selection or handlers. The bar outlives the application objects, which is why bindings must end
// with their application and a changed role is put back. Dialogs are answered by replies set up
// beforehand, and a sandboxed application records messages and quit requests.
struct EntryRow
{
    const char* menu;
    const char* name;
    const char* caption;
    const char* shortcut; // "" for none
    // Separators have Qt's default role here, but the test leaves their row before it compares
    // roles.
    QAction::MenuRole role;
};

// The order counts: the names are gathered by menu and compared with the menu's actions as they
// stand, so an entry that moves in a menu needs its row moved too.
const EntryRow kEntries[] = {
    {"FileMenu", "FileOpen", "&Open Image...", "Ctrl+O", QAction::NoRole},
    {"FileMenu", "UntitledSeparator", "", "", QAction::TextHeuristicRole},
    {"FileMenu", "FileOpenLR", "Open &Lightroom Presets Folder...", "Ctrl+1", QAction::NoRole},
    {"FileMenu", "FileOpenACR", "Open &ACR Presets Folder...", "Ctrl+2", QAction::NoRole},
    {"FileMenu", "FileOpenPhocus", "Open &Phocus Presets Folder...", "Ctrl+3", QAction::NoRole},
    {"FileMenu", "UntitledSeparator0", "", "", QAction::TextHeuristicRole},
    {"FileMenu", "FileQuit", "&Quit", "Ctrl+Q", QAction::QuitRole},
    {"EditMenu", "EditCut", "Cu&t", "Ctrl+X", QAction::NoRole},
    {"EditMenu", "EditCopy", "&Copy", "Ctrl+C", QAction::NoRole},
    {"EditMenu", "EditPaste", "&Paste", "Ctrl+V", QAction::NoRole},
    {"EditMenu", "EditClear", "C&lear", "", QAction::NoRole},
    {"EditMenu", "UntitledSeparator2", "", "", QAction::TextHeuristicRole},
    {"EditMenu", "Preferences", "Pr&eferences...", "Ctrl+,", QAction::PreferencesRole},
    {"ToolsMenu", "ToolsAverageLR", "Combine &Lightroom Presets...", "", QAction::NoRole},
    {"ToolsMenu", "ToolsAverageACR", "Combine &ACR Presets...", "", QAction::NoRole},
    {"ToolsMenu", "ToolsAveragePhocus", "Combine &Phocus Presets...", "", QAction::NoRole},
    {"HelpMenu", "HelpIndex", "&Help Index", "F1", QAction::NoRole},
    {"HelpMenu", "About", "&About", "", QAction::ApplicationSpecificRole},
    {"HelpMenu", "SoftwareUpdate", "Software &Update...", "", QAction::ApplicationSpecificRole},
};

TEST(MenuBar, HoldsTheFourMenusWithTheirEntriesInOrder)
{
    Menu* bar = Menu::Instance();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(Menu::Instance(), bar) << "one bar for the whole run";

    QStringList menus;
    QStringList captions;
    for (QAction* top : bar->actions()) {
        menus << top->objectName();
        captions << top->text();
    }
    EXPECT_EQ(menus, (QStringList{"FileMenu", "EditMenu", "ToolsMenu", "HelpMenu"}));
    EXPECT_EQ(captions, (QStringList{"&File", "&Edit", "&Tools", "&Help"}));

    std::map<QString, QStringList> entriesOf;
    for (const EntryRow& row : kEntries) {
        SCOPED_TRACE(row.name);
        entriesOf[QString::fromLatin1(row.menu)] << QString::fromLatin1(row.name);
        QAction* item = bar->Item(QString::fromLatin1(row.name));
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->isVisible());
        // Separators are told by their name in the table; they have no caption or role to compare,
        // so the rest of the loop is left out for them.
        if (QString::fromLatin1(row.name).startsWith(QLatin1String("UntitledSeparator"))) {
            EXPECT_TRUE(item->isSeparator());
            EXPECT_TRUE(item->shortcut().isEmpty());
            continue;
        }
        EXPECT_FALSE(item->isSeparator());
        if (QString::fromLatin1(row.name) != QLatin1String("About")) { // the start-up renames it
            EXPECT_EQ(item->text(), QString::fromUtf8(row.caption));
        }
        // An empty text gives an empty key sequence, so a row with "" demands that the entry has
        // no shortcut.
        EXPECT_EQ(item->shortcut(), QKeySequence(QString::fromLatin1(row.shortcut)));
        EXPECT_EQ(item->menuRole(), row.role);
    }
    // The loop above finds entries that are missing or changed. Comparing whole lists also finds
    // extra entries and a wrong order.
    for (const auto& [menuName, names] : entriesOf) {
        QStringList actual;
        for (QAction* entry : bar->MenuNamed(menuName)->actions())
            actual << entry->objectName();
        EXPECT_EQ(actual, names) << menuName.toStdString();
    }
}

// The Command key in a shortcut text has to come out as Ctrl with the same key, for a digit as
// well as for a letter.
TEST(MenuBar, CommandShortcutsBecomeControlShortcuts)
{
    EXPECT_EQ(Menu::ShortcutFromText(QStringLiteral("Cmd+O")), QKeySequence(Qt::CTRL | Qt::Key_O));
    EXPECT_EQ(Menu::ShortcutFromText(QStringLiteral("Cmd+1")), QKeySequence(Qt::CTRL | Qt::Key_1));
}

// On the bar the keys must be exactly Alt+F, Alt+E, Alt+T and Alt+H. Inside a menu any letter will
// do as long as no two entries share it, because Qt only moves the highlight between entries with
// the same key and does not trigger one.
TEST(MenuBar, EveryMenuAndEntryHasItsOwnAccessKey)
{
    Menu* bar = Menu::Instance();
    const QStringList tops = {"&File", "&Edit", "&Tools", "&Help"};
    const QList<QKeySequence> altKeys = {QKeySequence(Qt::ALT | Qt::Key_F), QKeySequence(Qt::ALT | Qt::Key_E),
                                         QKeySequence(Qt::ALT | Qt::Key_T), QKeySequence(Qt::ALT | Qt::Key_H)};
    QList<QKeySequence> barKeys;
    for (QAction* top : bar->actions())
        barKeys << QKeySequence::mnemonic(top->text()); // what Qt binds for Alt
    EXPECT_EQ(barKeys, altKeys);

    for (QAction* top : bar->actions()) {
        // Starts empty for each menu, since only entries of the same open menu compete: L, A and P
        // serve in both File and Tools.
        QString seen;
        for (QAction* entry : top->menu()->actions()) {
            if (entry->isSeparator())
                continue;
            const QChar key = Menu::AccessKeyOf(entry->text());
            EXPECT_FALSE(key.isNull()) << entry->text().toStdString();
            // The search minds the letter case. It works because AccessKeyOf gives small letters,
            // as the check on "&Paste" in the next test shows.
            EXPECT_FALSE(seen.contains(key)) << entry->text().toStdString() << " shares its key";
            seen += key;
        }
    }
}

// The rows fix the order of choice: the preferred letter at the start of a word, then the same
// letter inside a word, then the start of a word whose letter is free, then any free letter, and
// otherwise no mark at all. In "Ordner öffnen" with o taken, the second word's ö is chosen; in
// "Ab" with a taken, only b is left.
TEST(MenuBar, AccessKeysFitAnyCaption)
{
    const struct
    {
        const char* name;
        const char* caption;
        // Given as a small letter but matched in either case: l finds the L of Lightroom.
        char16_t preferred;
        // The letters that other entries have used up; an empty string leaves all of them free.
        const char* taken;
        const char* text;
    } cases[] = {
        {"preferred letter starting a word", "Open Lightroom Presets Folder...", u'l', "o", "Open &Lightroom Presets Folder..."},
        {"preferred letter inside a word", "Preferences...", u'e', "", "Pr&eferences..."},
        {"preferred letter taken", "Copy", u'c', "c", "C&opy"},
        {"translation without the letter", "Datei", u'f', "", "&Datei"},
        {"translation, first word taken", "Ordner \u00f6ffnen", u'o', "o", "Ordner &\u00f6ffnen"},
        {"every word start taken", "Ab", u'x', "a", "A&b"},
        {"ampersand kept as a character", "Cut & Paste", u'p', "", "Cut && &Paste"},
        {"nothing free", "Aa", u'a', "a", "Aa"},
        {"empty", "", u'a', "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The texts are read as UTF-8 because one row holds ö, which takes two bytes there and
        // would turn into two characters if read as Latin-1.
        const QString text =
            Menu::WithAccessKey(QString::fromUtf8(c.caption), QChar(c.preferred), QString::fromUtf8(c.taken));
        EXPECT_EQ(text, QString::fromUtf8(c.text));
    }
    // A double ampersand stands for the character itself and marks nothing. The search must step
    // over the pair to reach the P, and without a single ampersand the answer is a null character.
    EXPECT_EQ(Menu::AccessKeyOf(QStringLiteral("Cut && &Paste")), QChar(u'p'));
    EXPECT_TRUE(Menu::AccessKeyOf(QStringLiteral("Cut && Paste")).isNull());
}

TEST(MenuBar, AboutIsFoundUnderHelpAndMustBeAnApplicationEntry)
{
    QAction* about = About();
    EXPECT_EQ(about, Menu::Instance()->Item(QStringLiteral("About")));
    EXPECT_EQ(about->parent(), Menu::Instance()->MenuNamed(QStringLiteral("HelpMenu")));

    // Takes the role away to make the lookup fail. The entry belongs to the shared bar, so the
    // role is set back below; EXPECT_THROW lets the test reach that line even when it fails.
    about->setMenuRole(QAction::NoRole);
    EXPECT_THROW(About(), IllegalCastException);
    about->setMenuRole(QAction::ApplicationSpecificRole);
}

// A wrong name must fail when it is bound, or the handler would hang on no entry and the mistake
// would stay hidden.
TEST(MenuBar, AnUnknownEntryCannotBeBound)
{
    QObject receiver;
    EXPECT_THROW(Menu::Instance()->Bind(QStringLiteral("NoSuchEntry"), &receiver, [] { return true; }),
                 NilObjectException);
}

// The steps build on each other: the text and clipboard left by one are where the next begins.
TEST(MenuBar, EditEntriesWorkOnTheFocusedTextField)
{
    QWidget window;
    auto* field = new QLineEdit(&window);
    auto* secret = new QLineEdit(&window);
    secret->setEchoMode(QLineEdit::Password);
    window.show();
    // Qt gives the keyboard focus only within the active window. The ASSERT below stops the test
    // if that did not work, as the Edit entries would then have no field to act on.
    QApplication::setActiveWindow(&window);
    field->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), field);

    Menu* bar = Menu::Instance();
    auto enabled = [bar](const char* name) { return bar->Item(QString::fromLatin1(name))->isEnabled(); };

    field->setText(QStringLiteral("Studio flash"));
    // Six characters cover "Studio" without the space after it, so the cut leaves " flash" with a
    // leading space.
    field->setSelection(0, 6);
    bar->AutoEnable();
    EXPECT_TRUE(enabled("EditCut"));
    EXPECT_TRUE(enabled("EditCopy"));
    EXPECT_TRUE(enabled("EditClear"));

    bar->Item(QStringLiteral("EditCut"))->trigger();
    EXPECT_EQ(field->text(), QStringLiteral(" flash"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Studio"));

    // The entries act as the menu shows them: enabled when it opened.
    field->setCursorPosition(field->text().size());
    bar->AutoEnable();
    bar->Item(QStringLiteral("EditPaste"))->trigger();
    EXPECT_EQ(field->text(), QStringLiteral(" flashStudio"));

    // Selects just the space left in front by the cut, so that clearing it gives "flashStudio".
    field->setSelection(0, 1);
    bar->AutoEnable();
    bar->Item(QStringLiteral("EditClear"))->trigger();
    EXPECT_EQ(field->text(), QStringLiteral("flashStudio"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Studio")) << "Clear leaves the clipboard";

    // Nothing leaves a password field.
    secret->setFocus();
    secret->setText(QStringLiteral("hidden"));
    // With everything selected an ordinary field would allow Cut and Copy, so here only the
    // password mode can keep them off.
    secret->selectAll();
    bar->AutoEnable();
    EXPECT_FALSE(enabled("EditCut"));
    EXPECT_FALSE(enabled("EditCopy"));
    // Triggered although it is off: the clipboard must still hold "Studio" from the cut and not
    // the hidden text.
    bar->Item(QStringLiteral("EditCopy"))->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Studio"));

    // With no text field in focus the entries are off.
    window.setFocus();
    // Both fields give up the focus, so the result does not depend on which of them had it last.
    field->clearFocus();
    secret->clearFocus();
    bar->AutoEnable();
    EXPECT_FALSE(enabled("EditCut"));
    EXPECT_FALSE(enabled("EditPaste"));
}

TEST(MenuBar, AnEntryWhoseApplicationIsGoneDoesNothing)
{
    {
        // The constructor binds its handlers to the shared bar, and leaving the block destroys the
        // object. Finding the handler in here first shows that its absence afterwards comes from
        // the destruction.
        KorvelTarnixApp gone;
        EXPECT_TRUE(Menu::Instance()->HasHandler(QStringLiteral("FileQuit")));
    }
    EXPECT_FALSE(Menu::Instance()->HasHandler(QStringLiteral("FileQuit")));
    Menu::Instance()->Item(QStringLiteral("FileQuit"))->trigger(); // must not reach the dead object
    // Works out the state again now that nothing is bound, and an entry without a handler has to
    // end up disabled.
    Menu::Instance()->AutoEnable();
    EXPECT_FALSE(Menu::Instance()->Item(QStringLiteral("FileQuit"))->isEnabled());
}

class MenuCommandTest : public AppSandbox
{
protected:
    void TearDown() override
    {
        // The chooser keeps its prepared answer and last request in static state, so they are
        // cleared before the next test can pick them up.
        FileChooser::Clear();
        AppSandbox::TearDown();
    }
};

TEST_F(MenuCommandTest, HandlersAreBoundInOrderAndDecideTheEnabling)
{
    const QStringList bound = KorvelTarnixApp::MenuHandlerNames();
    // value() gives an empty string past the end of the list, so a list that is too short fails as
    // a mismatch instead of stopping the program.
    EXPECT_EQ(bound.value(0), QStringLiteral("About"));
    EXPECT_EQ(bound.value(1), QStringLiteral("FileQuit"));
    EXPECT_EQ(bound.value(2), QStringLiteral("FileOpen"));

    Menu* bar = Menu::Instance();
    int raised = 0;
    // With app as the context object, Qt drops the connection when the application is destroyed,
    // although the bar lives on.
    QObject::connect(bar, &Menu::EnableMenuItems, &app, [&raised] { ++raised; });
    bar->AutoEnable();
    EXPECT_EQ(raised, 1);
    // An entry is on exactly when its name is among the bound ones. The Edit entries are left out
    // because they depend on the focused text field, and separators because they have no command.
    for (const EntryRow& row : kEntries) {
        const QString name = QString::fromLatin1(row.name);
        if (name.startsWith(QLatin1String("UntitledSeparator")) || name.startsWith(QLatin1String("Edit")))
            continue;
        EXPECT_EQ(bar->Item(name)->isEnabled(), bound.contains(name)) << row.name;
    }
    for (const char* unhandled : {"EditCut", "EditCopy", "EditPaste", "EditClear"})
        EXPECT_FALSE(bound.contains(QString::fromLatin1(unhandled)));
}

TEST_F(MenuCommandTest, QuitEndsTheApplicationAndAnswersFalse)
{
    // The action answers false even though the quit goes through; the counted request and the flag
    // are what show that it did.
    EXPECT_FALSE(app.FileQuit_Action());
    EXPECT_EQ(quitRequests, 1);
    EXPECT_TRUE(app.fQuitting);
}

TEST_F(MenuCommandTest, PickingAnEntryRunsItsHandler)
{
    // Goes through the menu entry and not the method, so the binding itself is put to the test.
    Menu::Instance()->Item(QStringLiteral("FileQuit"))->trigger();
    EXPECT_EQ(quitRequests, 1);
}

TEST_F(MenuCommandTest, CancellingOpenImageChangesNothing)
{
    // The start-up shows an alert, which would wait for a click if no answer were ready.
    AnswerNextAlertWithOk();
    app.Event_Open();
    ASSERT_NE(app.CheckerDialog(), nullptr);
    const QString before = app.CheckerDialog()->PathText2()->text();

    // An empty name stands for a cancelled dialog.
    FileChooser::SetNextOpenFile(QString());
    EXPECT_FALSE(app.FileOpen_Action());
    // The flag must be down again after a cancel too, not only after a file was chosen.
    EXPECT_FALSE(app.fIsDoingOpenDialog);
    EXPECT_EQ(app.CheckerDialog()->PathText2()->text(), before);
}

TEST_F(MenuCommandTest, OpenImageStartsInPicturesThenWhereTheLastPhotoWas)
{
    // The desktop names the Pictures folder in user-dirs.dirs.
    const QString pictures = root.filePath(QStringLiteral("Bilder"));
    ASSERT_TRUE(QDir().mkpath(pictures));
    // On Linux, Qt looks up the Pictures folder in this file below the configuration folder. A
    // name other than "Pictures" shows that the entry was really read.
    QFile dirs(root.filePath(QStringLiteral("config/user-dirs.dirs")));
    ASSERT_TRUE(QDir().mkpath(root.filePath(QStringLiteral("config"))));
    ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
    dirs.write(QStringLiteral("XDG_PICTURES_DIR=\"%1\"\n").arg(pictures).toUtf8());
    // Closing writes out the buffered line, so that it is on disk when the folder is looked up.
    dirs.close();

    AnswerNextAlertWithOk();
    app.Event_Open();
    ASSERT_NE(app.CheckerDialog(), nullptr);
    // Cancelled, because only the folder the dialog would have started in matters here.
    FileChooser::SetNextOpenFile(QString());
    app.FileOpen_Action();
    EXPECT_EQ(FileChooser::LastOpenFileRequest().initialFolder, pictures);

    const QString shoot = root.filePath(QStringLiteral("Shoot 12"));
    ASSERT_TRUE(QDir().mkpath(shoot));
    const QString photo = QDir(shoot).filePath(QStringLiteral("chart.JPG"));
    QImage picture(600, 400, QImage::Format_RGB32);
    picture.fill(qRgb(120, 110, 100));
    // The format is named outright, so the file holds JPEG data whatever its suffix.
    ASSERT_TRUE(picture.save(photo, "JPEG"));
    // Opened by a drop or from the command line counts as well.
    app.Event_OpenDocument(photo);
    ASSERT_EQ(app.CheckerDialog()->PathText2()->text(), photo);

    FileChooser::SetNextOpenFile(QString());
    app.FileOpen_Action();
    EXPECT_EQ(FileChooser::LastOpenFileRequest().initialFolder, shoot);
}

TEST_F(MenuCommandTest, OpenImageOpensTheChosenPhoto)
{
    AnswerNextAlertWithOk();
    app.Event_Open();
    ASSERT_NE(app.CheckerDialog(), nullptr);
    const QString photo = root.filePath(QStringLiteral("target.jpg"));
    QImage picture(600, 400, QImage::Format_RGB32);
    picture.fill(qRgb(120, 110, 100));
    ASSERT_TRUE(picture.save(photo, "JPEG"));

    FileChooser::SetNextOpenFile(photo);
    EXPECT_TRUE(app.FileOpen_Action());
    EXPECT_FALSE(app.fIsDoingOpenDialog);
    EXPECT_EQ(app.CheckerDialog()->PathText2()->text(), photo) << "shown as a shell takes it";
}

// Qt's own open dialog, as a person meets it: it lists every JPEG and TIFF
// name the application reads, whatever the letter case, and a photo picked
// there by its name opens.
TEST_F(MenuCommandTest, OpenImageListsEveryJpegAndTiffNameAndOpensThem)
{
    const QString shoot = root.filePath(QStringLiteral("Shoot"));
    ASSERT_TRUE(QDir().mkpath(shoot));
    ASSERT_TRUE(QDir().mkpath(root.filePath(QStringLiteral("config"))));
    QFile dirs(root.filePath(QStringLiteral("config/user-dirs.dirs")));
    ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
    dirs.write(QStringLiteral("XDG_PICTURES_DIR=\"%1\"\n").arg(shoot).toUtf8());
    dirs.close();
    const QImage picture = ImageFixtures::Uniform(600, 400, qRgb(120, 110, 100));
    // Four picture names with rare or upper-case suffixes, and below them two files that the
    // dialog must not list.
    for (const char* name : {"chart.jpe", "chart.JFIF"})
        ASSERT_TRUE(ImageFixtures::WriteJpeg(QDir(shoot).filePath(QString::fromLatin1(name)), picture)) << name;
    for (const char* name : {"chart.jfx", "chart.TIF"})
        ASSERT_TRUE(ImageFixtures::WriteTiff(QDir(shoot).filePath(QString::fromLatin1(name)), picture)) << name;
    for (const char* name : {"notes.txt", "chart.png"}) {
        // Opening for writing is enough to create the file; it can stay empty, since it must not
        // be listed at all.
        QFile other(QDir(shoot).filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    }
    // Comes after user-dirs.dirs is written, so that the dialog begins in the Shoot folder.
    StartUp();

    // One JPEG and one TIFF name, so each kind is opened once by typing its name.
    for (const char* name : {"chart.jpe", "chart.jfx"}) {
        SCOPED_TRACE(name);
        QStringList listed;
        ModalAnswers::Push([&listed, name](QDialog* d) {
            auto* dialog = qobject_cast<QFileDialog*>(d);
            ASSERT_NE(dialog, nullptr);
            // Taken before a name is typed, so it shows what the dialog lists by itself.
            listed = NamesOffered(dialog);
            // These are the object names inside Qt's own dialog. If either is not found, the
            // ASSERT ends the lambda before a null pointer is used.
            auto* typed = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
            ASSERT_TRUE(typed && buttons);
            typed->setText(QString::fromLatin1(name));
            // A refused name leaves the dialog open; rejecting it below makes the test fail
            // instead of waiting for ever.
            buttons->button(QDialogButtonBox::Open)->click();
            // The button stays off for a name the filter hides.
            if (d->isVisible())
                d->reject();
        });
        EXPECT_TRUE(app.FileOpen_Action());
        // Capitals sort before small letters, so JFIF and TIF come first, then jfx before jpe. The
        // text file and the PNG must be missing.
        EXPECT_EQ(listed.join(u' ').toStdString(), "chart.JFIF chart.TIF chart.jfx chart.jpe");
        const QString photo = QDir(shoot).filePath(QString::fromLatin1(name));
        EXPECT_EQ(app.CheckerDialog()->PathText2()->text().toStdString(), photo.toStdString());
        EXPECT_TRUE(app.CheckerDialog()->HasPreviewPicture());
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
}

TEST_F(MenuCommandTest, PresetsFolderCommandsOpenOnlyExistingFolders)
{
    QList<QUrl> opened;
    // Records the address in place of starting a file manager, and reports success so that no
    // message follows.
    app.SetUrlOpener([&opened](const QUrl& url) {
        opened << url;
        return true;
    });
    const QString folder = root.filePath(QStringLiteral("Lightroom Presets"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = root.filePath(QStringLiteral("run-me.sh"));
    QFile script(file);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.close();

    struct Case
    {
        QString stored;
        bool opens;
    };
    const Case cases[] = {
        {Globals::AbsolutePathRS(folder), true},
        {Globals::AbsolutePathRS(root.filePath(QStringLiteral("deleted"))), false},
        {ColonPathFromPosix(file, false), false}, // a file is never handed over
        {QString(), false},
        {QStringLiteral("not a path"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        // Emptied for each row, because the count below is for this row's three commands alone.
        opened.clear();
        app.fLRFilePath = c.stored;
        app.fACRFilePath = c.stored;
        app.fPhocusFilePath = c.stored;
        // The actions answer true in the refused rows as well, so only the recorded list tells
        // whether a folder was opened.
        EXPECT_TRUE(app.FileOpenLR_Action());
        EXPECT_TRUE(app.FileOpenACR_Action());
        EXPECT_TRUE(app.FileOpenPhocus_Action());
        // All three settings hold the same path, so an existing folder is opened three times, once
        // by each command, and any other value not at all.
        ASSERT_EQ(opened.size(), c.opens ? 3 : 0);
        if (c.opens) {
            EXPECT_EQ(opened.first(), QUrl::fromLocalFile(folder));
        }
        EXPECT_EQ(app.fLRFilePath, c.stored) << "the stored path stays as it was";
    }
    EXPECT_TRUE(messages.isEmpty());
}

// Without a file manager the command says where the folder is, once per
// command, instead of doing nothing visible.
TEST_F(MenuCommandTest, APresetsFolderNoFileManagerCanShowIsNamedInAMessage)
{
    // Answering false stands for a desktop where no file manager starts.
    app.SetUrlOpener([](const QUrl&) { return false; });
    const QString folder = root.filePath(QStringLiteral("Lightroom Presets"));
    ASSERT_TRUE(QDir().mkpath(folder));
    app.fLRFilePath = Globals::AbsolutePathRS(folder);
    AnswerNextAlertWithOk();
    EXPECT_TRUE(app.FileOpenLR_Action());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], QStringLiteral("No file manager could be started to show the folder. You will find it at:\n\"")
                               + folder + QLatin1Char('"'));
    EXPECT_EQ(app.fLRFilePath, Globals::AbsolutePathRS(folder));
}

TEST_F(MenuCommandTest, TheCombineCommandsDifferOnlyInTheKind)
{
    const std::pair<const char*, qint64> commands[] = {
        {"ToolsAverageLR", 0}, {"ToolsAverageACR", 1}, {"ToolsAveragePhocus", 2}};
    QStringList titles;
    for (const auto& [entry, kind] : commands) {
        SCOPED_TRACE(entry);
        // Neither -1 nor -2 is a valid kind. A window that never opens leaves seen at -2, and a
        // command that sets no kind leaves -1, so both fail.
        app.fAverageType = -1;
        qint64 seen = -2;
        ModalAnswers::Push([this, &seen, &titles](QDialog* d) {
            auto* window = qobject_cast<AverageDialog*>(d);
            ASSERT_NE(window, nullptr);
            // Read while the window is open, because the kind must be set before the window is
            // built and not merely by the time the command ends.
            seen = app.fAverageType;
            titles << window->windowTitle();
            window->CancelButton()->click();
        });
        Menu::Instance()->AutoEnable();
        Menu::Instance()->Item(QString::fromLatin1(entry))->trigger();
        EXPECT_EQ(seen, kind);
        EXPECT_EQ(app.fAverageType, kind);
    }
    EXPECT_EQ(titles.size(), 3);
    // removeDuplicates() returns how many titles it took out, so 0 of 3 means that they all
    // differ.
    EXPECT_EQ(titles.removeDuplicates(), 0) << "each kind has its own title";
    EXPECT_EQ(quitRequests, 0);
}

TEST_F(MenuCommandTest, SoftwareUpdateReportsAServerThatCannotBeReached)
{
    // Collects the plain messages for the checks below. The handler captures this fixture, so it
    // has to be removed again before the test ends.
    SetPlainMessageHandler([this](const QString& text) { messages << text; });
    Menu::Instance()->AutoEnable();
    QAction* entry = Menu::Instance()->Item(QStringLiteral("SoftwareUpdate"));
    ASSERT_TRUE(entry->isEnabled());
    entry->trigger();
    // Exactly one request: the command asks once and does not try again after the failure.
    EXPECT_EQ(OfflineUpdateRequest::gets, 1);
    ASSERT_EQ(messages.size(), 1) << "a check asked for shows its failure";
    EXPECT_TRUE(messages[0].contains(QLatin1Char('3'))) << messages[0].toStdString();
    EXPECT_EQ(quitRequests, 0);
    SetPlainMessageHandler(nullptr);
}

TEST_F(MenuCommandTest, HelpIndexNeedsTheMainWindow)
{
    // No start-up has run, so there is no main window to show help from; the action still answers
    // true and stays silent.
    EXPECT_TRUE(app.HelpIndex_Action());
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(MenuCommandTest, TheStartUpNamesTheApplicationInTheAboutEntry)
{
    AnswerNextAlertWithOk();
    app.Event_Open();
    EXPECT_EQ(About()->text(), QStringLiteral("&About KorvelTarnix..."));
    ASSERT_NE(app.CheckerDialog(), nullptr);
    EXPECT_EQ(app.CheckerDialog()->menuBar(), Menu::Instance());
    // A QPointer turns null when its object is deleted. A QMainWindow owns the menu bar set on it
    // and would delete it along with itself, so the bar has to be taken out before the window
    // goes.
    QPointer<Menu> bar = Menu::Instance();
    app.Event_Close();
    EXPECT_FALSE(bar.isNull()) << "the bar outlives the window that showed it";
}

} // namespace
