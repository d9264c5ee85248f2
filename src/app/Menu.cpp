/*
 * Builds the application's single menu bar, with its File, Edit, Tools and Help menus, and keeps
 * its entries' state, shortcuts and access keys up to date. Object names hold it together: the
 * menus are built first, then Item looks an entry up by name so that Bind can connect a handler to
 * it. Edit entries bypass Bind and act on the focused text field. Whenever a menu is about to
 * show, AutoEnable recomputes all entries from the bindings and the focus, then emits
 * EnableMenuItems for the application's adjustments. Captions set later go through SetCaption,
 * which picks an access key again.
 */
#include "app/Menu.h"

#include "app/TextFieldEditing.h"
#include "foundation/CheckerStrings.h"
#include "foundation/Exceptions.h"
#include "foundation/Tarnix11StringsToTranslate.h"
#include "foundation/TarnixStringsToTranslate.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPointer>

namespace {

// Turns null by itself when the bar is deleted, for instance along with a window that owns it, so
// Instance never returns a dangling pointer.
QPointer<Menu> gMenu;

// Joins an Edit entry's object name to its text command. BindEditEntries uses the pair to run the
// command, AutoEnable to decide whether it is available.
struct EditEntry
{
    const char* name;
    TextFieldEditing::Command command;
};

// The desktop's own text editing: these entries act on whichever text field
// has the keyboard focus, in the main window or a dialog.
constexpr EditEntry kEditEntries[] = {
    {"EditCut", TextFieldEditing::Command::Cut},
    {"EditCopy", TextFieldEditing::Command::Copy},
    {"EditPaste", TextFieldEditing::Command::Paste},
    {"EditClear", TextFieldEditing::Command::Clear},
};

} // namespace

Menu* Menu::Instance()
{
    // A bar built after an earlier one was deleted starts with no handlers; the application's have
    // to be bound to it again.
    if (!gMenu)
        gMenu = new Menu();
    return gMenu;
}

Menu::Menu()
{
    setObjectName(QStringLiteral("Menu"));
    // A separate native menu bar would take the bar out of the main window on
    // desktops that offer one; the bar belongs to the window here.
    setNativeMenuBar(false);
    // The call order is the order of the menus on the bar, and it also decides who gets a
    // contested access key, since earlier titles count as taken. BindEditEntries must follow, as
    // it looks its entries up by name.
    Untitled0();
    Untitled1();
    Untitled2();
    Untitled3();
    BindEditEntries();
    // Runs last because it connects only the menus that exist by now.
    for (QAction* top : actions()) {
        if (QMenu* menu = top->menu())
            connect(menu, &QMenu::aboutToShow, this, &Menu::AutoEnable);
    }
}

void Menu::BindEditEntries()
{
    for (const EditEntry& entry : kEditEntries) {
        QAction* action = Item(QString::fromLatin1(entry.name));
        const TextFieldEditing::Command command = entry.command;
        // The focused widget is asked for when the entry is picked, not when it is bound, so one
        // connection serves every text field.
        connect(action, &QAction::triggered, this,
                [command] { TextFieldEditing::Do(command, QApplication::focusWidget()); });
    }
}

void Menu::Bind(const QString& itemName, QObject* receiver, std::function<bool()> handler)
{
    QAction* action = Item(itemName);
    if (!action)
        throw NilObjectException("the menu bar has no entry named " + itemName.toStdString());
    // Binding a name again replaces its handler. Without the disconnect, one pick would run both
    // the old and the new one.
    if (auto old = fBindings.find(itemName); old != fBindings.end())
        disconnect(old->connection);
    // The handler's answer is for the framework; picking an entry has no
    // further use for it.
    Binding binding;
    // Kept so that HasHandler can tell when the receiver has been destroyed, although the binding
    // itself is still in the table.
    binding.receiver = receiver;
    binding.connection =
        connect(action, &QAction::triggered, receiver, [handler = std::move(handler)] { handler(); });
    fBindings.insert(itemName, binding);
    // An entry that an earlier AutoEnable greyed out works again at once, shortcut included,
    // without waiting for a menu to open.
    action->setEnabled(true);
}

bool Menu::HasHandler(const QString& itemName) const
{
    const auto binding = fBindings.constFind(itemName);
    return binding != fBindings.constEnd() && !binding->receiver.isNull();
}

// Goes through every menu, not just the one that is opening, because an entry's enabled state also
// governs its shortcut.
void Menu::AutoEnable()
{
    QWidget* focus = QApplication::focusWidget();
    for (QAction* top : actions()) {
        QMenu* menu = top->menu();
        if (!menu)
            continue;
        for (QAction* entry : menu->actions()) {
            if (entry->isSeparator())
                continue;
            bool enabled = HasHandler(entry->objectName());
            // Edit entries are not in fBindings, so HasHandler says false for them; the answer
            // from the focused field replaces it.
            for (const EditEntry& edit : kEditEntries) {
                if (entry->objectName() == QLatin1String(edit.name))
                    enabled = TextFieldEditing::CanDo(edit.command, focus);
            }
            entry->setEnabled(enabled);
        }
    }
    // Must come after the loop, or the loop would overwrite what the receivers set.
    emit EnableMenuItems();
}

// Turns "Cmd+O" into "Ctrl+O" by swapping the first four characters; text without that prefix is
// parsed as it stands.
QKeySequence Menu::ShortcutFromText(const QString& text)
{
    static const QString kCommand = QStringLiteral("Cmd+");
    if (!text.startsWith(kCommand))
        return QKeySequence(text);
    return QKeySequence(QStringLiteral("Ctrl+") + text.mid(kCommand.size()));
}

// Puts "&" before the letter that is to be the access key and doubles each "&" of the caption
// itself. With nothing taken, "Cut" and a preferred t give "Cu&t". "Open Image" and a preferred o
// that is taken give "Open &Image", the next free word start. If no character is free, the caption
// gets no access key. Letters in taken must be lower case, as AccessKeyOf returns them.
QString Menu::WithAccessKey(const QString& caption, QChar preferred, const QString& taken)
{
    const auto isFree = [&taken](QChar c) { return c.isLetterOrNumber() && !taken.contains(c.toLower()); };
    qsizetype at = -1;
    if (!preferred.isNull()) {
        // The preferred letter where it starts a word, else its first place.
        for (qsizetype i = 0; i < caption.size() && at < 0; ++i) {
            if (caption.at(i).toLower() == preferred.toLower() && (i == 0 || !caption.at(i - 1).isLetterOrNumber()))
                at = i;
        }
        if (at < 0)
            at = caption.indexOf(preferred, 0, Qt::CaseInsensitive);
        // A preferred letter that is already taken is given up altogether, and the two searches
        // below choose another.
        if (at >= 0 && !isFree(caption.at(at)))
            at = -1;
    }
    for (qsizetype i = 0; i < caption.size() && at < 0; ++i) {
        if (isFree(caption.at(i)) && (i == 0 || !caption.at(i - 1).isLetterOrNumber()))
            at = i;
    }
    // Last resort: any free letter or digit, even inside a word.
    for (qsizetype i = 0; i < caption.size() && at < 0; ++i) {
        if (isFree(caption.at(i)))
            at = i;
    }

    QString result;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (i == at)
            result += QLatin1Char('&');
        result += caption.at(i);
        if (caption.at(i) == QLatin1Char('&'))
            result += QLatin1Char('&');
    }
    return result;
}

// Reverses WithAccessKey: "Cu&t" gives t. The loop stops one short of the end, so a trailing "&"
// with nothing after it is not a key. Text without a key gives a null QChar.
QChar Menu::AccessKeyOf(const QString& menuText)
{
    for (qsizetype i = 0; i + 1 < menuText.size(); ++i) {
        if (menuText.at(i) != QLatin1Char('&'))
            continue;
        if (menuText.at(i + 1) != QLatin1Char('&'))
            return menuText.at(i + 1).toLower();
        ++i; // "&&" is an ampersand of the caption
    }
    return {};
}

// The entry passed as except is left out so that, when its caption changes, its own present key
// doesn't count as taken.
QString Menu::TakenAccessKeys(const QWidget* container, const QAction* except) const
{
    QString taken;
    for (const QAction* sibling : container->actions()) {
        if (sibling == except || sibling->isSeparator())
            continue;
        if (const QChar key = AccessKeyOf(sibling->text()); !key.isNull())
            taken += key;
    }
    return taken;
}

void Menu::SetCaption(QAction* action, const QString& caption)
{
    if (!action)
        throw NilObjectException("no menu entry to give a caption");
    // A menu's title competes for keys with the other titles on the bar, an ordinary entry with
    // its siblings in the menu that AddEntry made its parent.
    const QWidget* container = action->menu() && action->menu()->menuAction() == action
                                   ? static_cast<const QWidget*>(this)
                                   : qobject_cast<const QWidget*>(action->parent());
    const QString taken = container ? TakenAccessKeys(container, action) : QString();
    // A name with no stored preference yields a null QChar, and WithAccessKey then goes straight
    // to the free word starts.
    action->setText(WithAccessKey(caption, fPreferredKeys.value(action->objectName()), taken));
}

QMenu* Menu::AddMenu(const QString& name, const QString& caption, QChar accessKey)
{
    fPreferredKeys.insert(name, accessKey);
    // The key is chosen before the menu joins the bar, so only the titles added earlier limit it.
    auto* menu = new QMenu(WithAccessKey(caption, accessKey, TakenAccessKeys(this, nullptr)), this);
    // Both objects need the name: MenuNamed compares the menu's, while Item and SetCaption use the
    // one on its action.
    menu->setObjectName(name);
    menu->menuAction()->setObjectName(name);
    menu->menuAction()->setVisible(true);
    addMenu(menu);
    return menu;
}

// The menu must have been added first. Entries added earlier to the same menu have first claim on
// the access keys, so moving a call can change the letters.
void Menu::AddEntry(const QString& menuName, const QString& name, Kind kind, const QString& caption,
                    const QString& shortcut, QChar accessKey)
{
    QMenu* menu = MenuNamed(menuName);
    if (!menu)
        throw NilObjectException("no menu named " + menuName.toStdString());
    fPreferredKeys.insert(name, accessKey);
    auto* action = new QAction(WithAccessKey(caption, accessKey, TakenAccessKeys(menu, nullptr)), menu);
    action->setObjectName(name);
    action->setVisible(true);
    switch (kind) {
    case Kind::Separator:
        // "-" only marks the entry as a separator; some styles would draw it.
        action->setText(QString());
        action->setSeparator(true);
        break;
    case Kind::MenuItem:
        // NoRole stops Qt from guessing a role from the caption, which on macOS could move the
        // entry to the application menu.
        action->setMenuRole(QAction::NoRole);
        break;
    case Kind::AppleMenuItem:
        // About() checks for this role and throws when the entry has another.
        action->setMenuRole(QAction::ApplicationSpecificRole);
        break;
    case Kind::PrefsMenuItem:
        action->setMenuRole(QAction::PreferencesRole);
        break;
    case Kind::QuitMenuItem:
        action->setMenuRole(QAction::QuitRole);
        break;
    }
    if (kind != Kind::Separator && !shortcut.isEmpty())
        action->setShortcut(ShortcutFromText(shortcut));
    menu->addAction(action);
}

// The entry names here must match kMenuHandlers in the application's menu code, which binds by
// them.
void Menu::Untitled0()
{
    const QString file = QStringLiteral("FileMenu");
    AddMenu(file, TarnixStringsToTranslate::kFile(), u'f');
    AddEntry(file, QStringLiteral("FileOpen"), Kind::MenuItem, CheckerStrings::kOpenImage(),
             QStringLiteral("Cmd+O"), u'o');
    AddEntry(file, QStringLiteral("UntitledSeparator"), Kind::Separator, QStringLiteral("-"), {});
    AddEntry(file, QStringLiteral("FileOpenLR"), Kind::MenuItem,
             TarnixStringsToTranslate::kOpenLightroomPresetsFolder(), QStringLiteral("Cmd+1"), u'l');
    AddEntry(file, QStringLiteral("FileOpenACR"), Kind::MenuItem, TarnixStringsToTranslate::kOpenACRPresetsFolder(),
             QStringLiteral("Cmd+2"), u'a');
    AddEntry(file, QStringLiteral("FileOpenPhocus"), Kind::MenuItem,
             Tarnix11StringsToTranslate::kOpenPhocusPresetsFolder(), QStringLiteral("Cmd+3"), u'p');
    AddEntry(file, QStringLiteral("UntitledSeparator0"), Kind::Separator, QStringLiteral("-"), {});
    AddEntry(file, QStringLiteral("FileQuit"), Kind::QuitMenuItem, CheckerStrings::kQuit(), QStringLiteral("Cmd+Q"),
             u'q');
}

void Menu::Untitled1()
{
    const QString edit = QStringLiteral("EditMenu");
    AddMenu(edit, CheckerStrings::kMenuEdit(), u'e');
    AddEntry(edit, QStringLiteral("EditCut"), Kind::MenuItem, CheckerStrings::kEditCut(), QStringLiteral("Cmd+X"),
             u't');
    AddEntry(edit, QStringLiteral("EditCopy"), Kind::MenuItem, CheckerStrings::kEditCopy(), QStringLiteral("Cmd+C"),
             u'c');
    AddEntry(edit, QStringLiteral("EditPaste"), Kind::MenuItem, CheckerStrings::kEditPaste(),
             QStringLiteral("Cmd+V"), u'p');
    AddEntry(edit, QStringLiteral("EditClear"), Kind::MenuItem, CheckerStrings::kEditClear(), {}, u'l');
    AddEntry(edit, QStringLiteral("UntitledSeparator2"), Kind::Separator, QStringLiteral("-"), {});
    AddEntry(edit, QStringLiteral("Preferences"), Kind::PrefsMenuItem, CheckerStrings::kPreferences(), {},
             u'e');
    // Has to follow the Preferences entry, which it looks up by name. At this point it compares
    // against the File and Edit menus only; Tools and Help are built later.
    SetPreferencesShortcut();
}

void Menu::SetPreferencesShortcut()
{
    // The desktop's own key where its theme names one; Qt's themes for Linux
    // leave it empty, and Ctrl+, is what KDE and GNOME programs use.
    QList<QKeySequence> keys = QKeySequence::keyBindings(QKeySequence::Preferences);
    // Empty sequences are removed first, so that a theme's blank binding leads to Ctrl+, and not
    // to an entry without a key.
    keys.removeAll(QKeySequence());
    const QKeySequence key = keys.isEmpty() ? QKeySequence(Qt::CTRL | Qt::Key_Comma) : keys.first();
    for (QAction* top : actions()) {
        const QMenu* menu = top->menu();
        for (const QAction* entry : menu ? menu->actions() : QList<QAction*>{}) {
            if (entry->shortcut() == key)
                return; // a design shortcut keeps its key
        }
    }
    Item(QStringLiteral("Preferences"))->setShortcut(key);
}

void Menu::Untitled2()
{
    const QString tools = QStringLiteral("ToolsMenu");
    AddMenu(tools, CheckerStrings::kTools(), u't');
    AddEntry(tools, QStringLiteral("ToolsAverageLR"), Kind::MenuItem, TarnixStringsToTranslate::kCombineLightroom(),
             {}, u'l');
    AddEntry(tools, QStringLiteral("ToolsAverageACR"), Kind::MenuItem, TarnixStringsToTranslate::kCombineACR(), {},
             u'a');
    AddEntry(tools, QStringLiteral("ToolsAveragePhocus"), Kind::MenuItem, Tarnix11StringsToTranslate::kCombinePhocus(),
             {}, u'p');
}

void Menu::Untitled3()
{
    const QString help = QStringLiteral("HelpMenu");
    AddMenu(help, CheckerStrings::kHelp(), u'h');
    AddEntry(help, QStringLiteral("HelpIndex"), Kind::MenuItem, CheckerStrings::kHelpIndex(), {}, u'h');
    // The desktop's help key (F1), as in every other program.
    Item(QStringLiteral("HelpIndex"))->setShortcuts(QKeySequence::HelpContents);
    // The caption is provisional: Event_Open replaces it through SetCaption with a text that
    // includes the application's name.
    AddEntry(help, QStringLiteral("About"), Kind::AppleMenuItem, CheckerStrings::kAbout(), {}, u'a');
    AddEntry(help, QStringLiteral("SoftwareUpdate"), Kind::AppleMenuItem, CheckerStrings::kSRSoftwareUpdate(), {},
             u'u');
}

QMenu* Menu::MenuNamed(const QString& name) const
{
    for (QAction* action : actions()) {
        if (QMenu* menu = action->menu(); menu && menu->objectName() == name)
            return menu;
    }
    return nullptr;
}

// Searches the menu titles and their direct entries, not submenus, and returns the first match or
// null. Object names must therefore be unique across the bar, which is why the separators are
// numbered.
QAction* Menu::Item(const QString& name) const
{
    for (QAction* top : actions()) {
        if (top->objectName() == name)
            return top;
        if (QMenu* menu = top->menu()) {
            for (QAction* entry : menu->actions()) {
                if (entry->objectName() == name)
                    return entry;
            }
        }
    }
    return nullptr;
}

// Gives the checked About entry to callers that change its caption. It builds the bar if there is
// none yet, and throws instead of returning null.
QAction* About()
{
    QAction* item = Menu::Instance()->Item(QStringLiteral("About"));
    if (!item)
        throw NilObjectException("the menu bar has no About entry");
    if (item->menuRole() != QAction::ApplicationSpecificRole)
        throw IllegalCastException("the About entry is not an application-menu entry");
    return item;
}
