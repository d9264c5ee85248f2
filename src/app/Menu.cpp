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

QPointer<Menu> gMenu;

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
    Untitled0();
    Untitled1();
    Untitled2();
    Untitled3();
    BindEditEntries();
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
        connect(action, &QAction::triggered, this,
                [command] { TextFieldEditing::Do(command, QApplication::focusWidget()); });
    }
}

void Menu::Bind(const QString& itemName, QObject* receiver, std::function<bool()> handler)
{
    QAction* action = Item(itemName);
    if (!action)
        throw NilObjectException("the menu bar has no entry named " + itemName.toStdString());
    if (auto old = fBindings.find(itemName); old != fBindings.end())
        disconnect(old->connection);
    // The handler's answer is for the framework; picking an entry has no
    // further use for it.
    Binding binding;
    binding.receiver = receiver;
    binding.connection =
        connect(action, &QAction::triggered, receiver, [handler = std::move(handler)] { handler(); });
    fBindings.insert(itemName, binding);
    action->setEnabled(true);
}

bool Menu::HasHandler(const QString& itemName) const
{
    const auto binding = fBindings.constFind(itemName);
    return binding != fBindings.constEnd() && !binding->receiver.isNull();
}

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
            for (const EditEntry& edit : kEditEntries) {
                if (entry->objectName() == QLatin1String(edit.name))
                    enabled = TextFieldEditing::CanDo(edit.command, focus);
            }
            entry->setEnabled(enabled);
        }
    }
    emit EnableMenuItems();
}

QKeySequence Menu::ShortcutFromText(const QString& text)
{
    static const QString kCommand = QStringLiteral("Cmd+");
    if (!text.startsWith(kCommand))
        return QKeySequence(text);
    return QKeySequence(QStringLiteral("Ctrl+") + text.mid(kCommand.size()));
}

QMenu* Menu::AddMenu(const QString& name, const QString& caption)
{
    auto* menu = new QMenu(caption, this);
    menu->setObjectName(name);
    menu->menuAction()->setObjectName(name);
    menu->menuAction()->setVisible(true);
    addMenu(menu);
    return menu;
}

void Menu::AddEntry(const QString& menuName, const QString& name, Kind kind, const QString& caption,
                    const QString& shortcut)
{
    QMenu* menu = MenuNamed(menuName);
    if (!menu)
        throw NilObjectException("no menu named " + menuName.toStdString());
    auto* action = new QAction(caption, menu);
    action->setObjectName(name);
    action->setVisible(true);
    switch (kind) {
    case Kind::Separator:
        // "-" only marks the entry as a separator; some styles would draw it.
        action->setText(QString());
        action->setSeparator(true);
        break;
    case Kind::MenuItem:
        action->setMenuRole(QAction::NoRole);
        break;
    case Kind::AppleMenuItem:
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

void Menu::Untitled0()
{
    const QString file = QStringLiteral("FileMenu");
    AddMenu(file, TarnixStringsToTranslate::kFile());
    AddEntry(file, QStringLiteral("FileOpen"), Kind::MenuItem, CheckerStrings::kOpenImage(),
             QStringLiteral("Cmd+O"));
    AddEntry(file, QStringLiteral("UntitledSeparator"), Kind::Separator, QStringLiteral("-"), {});
    AddEntry(file, QStringLiteral("FileOpenLR"), Kind::MenuItem,
             TarnixStringsToTranslate::kOpenLightroomPresetsFolder(), QStringLiteral("Cmd+1"));
    AddEntry(file, QStringLiteral("FileOpenACR"), Kind::MenuItem, TarnixStringsToTranslate::kOpenACRPresetsFolder(),
             QStringLiteral("Cmd+2"));
    AddEntry(file, QStringLiteral("FileOpenPhocus"), Kind::MenuItem,
             Tarnix11StringsToTranslate::kOpenPhocusPresetsFolder(), QStringLiteral("Cmd+3"));
    AddEntry(file, QStringLiteral("UntitledSeparator0"), Kind::Separator, QStringLiteral("-"), {});
    AddEntry(file, QStringLiteral("FileQuit"), Kind::QuitMenuItem, CheckerStrings::kQuit(), QStringLiteral("Cmd+Q"));
}

void Menu::Untitled1()
{
    const QString edit = QStringLiteral("EditMenu");
    AddMenu(edit, CheckerStrings::kMenuEdit());
    AddEntry(edit, QStringLiteral("EditCut"), Kind::MenuItem, CheckerStrings::kEditCut(), QStringLiteral("Cmd+X"));
    AddEntry(edit, QStringLiteral("EditCopy"), Kind::MenuItem, CheckerStrings::kEditCopy(), QStringLiteral("Cmd+C"));
    AddEntry(edit, QStringLiteral("EditPaste"), Kind::MenuItem, CheckerStrings::kEditPaste(),
             QStringLiteral("Cmd+V"));
    AddEntry(edit, QStringLiteral("EditClear"), Kind::MenuItem, CheckerStrings::kEditClear(), {});
    AddEntry(edit, QStringLiteral("UntitledSeparator2"), Kind::Separator, QStringLiteral("-"), {});
    AddEntry(edit, QStringLiteral("Preferences"), Kind::PrefsMenuItem, CheckerStrings::kPreferences(), {});
}

void Menu::Untitled2()
{
    const QString tools = QStringLiteral("ToolsMenu");
    AddMenu(tools, CheckerStrings::kTools());
    AddEntry(tools, QStringLiteral("ToolsAverageLR"), Kind::MenuItem, TarnixStringsToTranslate::kCombineLightroom(),
             {});
    AddEntry(tools, QStringLiteral("ToolsAverageACR"), Kind::MenuItem, TarnixStringsToTranslate::kCombineACR(), {});
    AddEntry(tools, QStringLiteral("ToolsAveragePhocus"), Kind::MenuItem, Tarnix11StringsToTranslate::kCombinePhocus(),
             {});
}

void Menu::Untitled3()
{
    const QString help = QStringLiteral("HelpMenu");
    AddMenu(help, CheckerStrings::kHelp());
    AddEntry(help, QStringLiteral("HelpIndex"), Kind::MenuItem, CheckerStrings::kHelpIndex(), {});
    AddEntry(help, QStringLiteral("About"), Kind::AppleMenuItem, CheckerStrings::kAbout(), {});
    AddEntry(help, QStringLiteral("SoftwareUpdate"), Kind::AppleMenuItem, CheckerStrings::kSRSoftwareUpdate(), {});
}

QMenu* Menu::MenuNamed(const QString& name) const
{
    for (QAction* action : actions()) {
        if (QMenu* menu = action->menu(); menu && menu->objectName() == name)
            return menu;
    }
    return nullptr;
}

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

QAction* About()
{
    QAction* item = Menu::Instance()->Item(QStringLiteral("About"));
    if (!item)
        throw NilObjectException("the menu bar has no About entry");
    if (item->menuRole() != QAction::ApplicationSpecificRole)
        throw IllegalCastException("the About entry is not an application-menu entry");
    return item;
}
