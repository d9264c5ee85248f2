#pragma once

#include <QHash>
#include <QMenuBar>
#include <QPointer>
#include <functional>

class QAction;
class QMenu;

// The application's one menu bar: File, Edit, Tools and Help. Every menu and
// entry carries its item name as objectName; the application binds its
// command handlers to entries by that name, and the main window shows the bar.
//
// The kinds of entry map onto Qt's menu roles: an ordinary entry has no role,
// an application-menu entry (About, Software Update) is
// ApplicationSpecificRole, and the Preferences and Quit entries carry their
// platform roles. On Linux every entry stays in the menu it was added to.
class Menu : public QMenuBar
{
    Q_OBJECT

public:
    // The one bar of the run, built on the first call. When the window
    // showing it is destroyed with the bar still inside, the next call
    // builds a new one.
    static Menu* Instance();

    // An entry or menu of the bar by item name, or nullptr.
    QAction* Item(const QString& name) const;
    // The menu with that item name, or nullptr.
    QMenu* MenuNamed(const QString& name) const;

    // Binds the handler of an entry; it runs when the user picks the entry or
    // types its shortcut, for as long as `receiver` lives. A later binding of
    // the same entry replaces the earlier one. Throws NilObjectException for
    // a name the bar does not have.
    void Bind(const QString& itemName, QObject* receiver, std::function<bool()> handler);
    bool HasHandler(const QString& itemName) const;

    // The automatic enabling, run before a menu opens: an entry is enabled
    // when it has a live handler; Cut, Copy, Paste and Clear when the focused
    // text field can do them; every other entry is disabled. Then raises
    // EnableMenuItems so the application can have its say.
    void AutoEnable();

    // The shortcut text of each entry as the design gives it: "Cmd+" and one
    // key, Command being Ctrl here.
    static QKeySequence ShortcutFromText(const QString& text);

    // `caption` as a menu text with an access key (the "&" Qt underlines):
    // the letter `preferred` where the caption has it and no sibling in
    // `taken` (lower-case letters) uses it, else the first letter of a word,
    // else any letter still free. An "&" of the caption itself is kept as a
    // character. Translated captions get a key of their own language this way.
    static QString WithAccessKey(const QString& caption, QChar preferred, const QString& taken);

    // The access key (lower case) of a menu text, or a null character.
    static QChar AccessKeyOf(const QString& menuText);

    // Gives an entry or menu of the bar a new caption, with an access key
    // chosen anew among its siblings. Throws NilObjectException for none.
    void SetCaption(QAction* action, const QString& caption);

signals:
    void EnableMenuItems();

private:
    Menu();
    void BindEditEntries();
    void SetPreferencesShortcut();

    void Untitled0(); // File
    void Untitled1(); // Edit
    void Untitled2(); // Tools
    void Untitled3(); // Help

    enum class Kind { MenuItem, AppleMenuItem, PrefsMenuItem, QuitMenuItem, Separator };
    QMenu* AddMenu(const QString& name, const QString& caption, QChar accessKey);
    void AddEntry(const QString& menuName, const QString& name, Kind kind, const QString& caption,
                  const QString& shortcut, QChar accessKey = {});
    QString TakenAccessKeys(const QWidget* container, const QAction* except) const;

    struct Binding
    {
        QPointer<QObject> receiver;
        QMetaObject::Connection connection;
    };
    QHash<QString, Binding> fBindings;
    QHash<QString, QChar> fPreferredKeys;
};

// The About entry of the bar, found by its item name. Throws
// IllegalCastException when the item of that name is not an application-menu
// entry, NilObjectException when there is none.
QAction* About();
