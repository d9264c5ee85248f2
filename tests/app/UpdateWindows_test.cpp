// The two result windows on their own: the up-to-date window and the
// newer-version window.
#include "UpdateSandbox.h"

#include "foundation/Globals.h"
#include "update/SoftwareUpdateSTRs.h"
#include "update/UpdateWindowLook.h"
#include "support/UserInput.h"

#include <QApplication>
#include <QFrame>
#include <QTest>
#include <QToolButton>

namespace {

// The helpers are static, so the handlers queued with ModalAnswers can call them without capturing
// the fixture.
class UpdateWindowsTest : public UpdateSandbox
{
protected:
    // Sends all three keys even if an early one has closed the window, so callers check visibility
    // afterwards rather than between keys.
    static void PressKeys(QDialog* window)
    {
        for (const int key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter})
            UserInput::PressKey(window, key);
    }

    // The point (4, 4) lies inside even the smallest control clicked here, the 18 by 18 disclosure
    // triangle.
    static void PressMouseOn(QWidget* widget) { UserInput::Click(widget, QPoint(4, 4)); }

    // The second click of a double click, as Qt delivers it.
    static void DoubleClickOn(QWidget* widget)
    {
        QTest::mouseDClick(widget, Qt::LeftButton, {}, QPoint(4, 4));
        // The release has to follow as its own event, because a Qt button toggles on release and
        // not on the press or the double click.
        QTest::mouseRelease(widget, Qt::LeftButton, {}, QPoint(4, 4));
    }
};

TEST_F(UpdateWindowsTest, TheUpToDateWindowAsBuilt)
{
    // Stage 1 with non-release number 3 becomes the suffix "a3", so the label expected below reads
    // 1.6.2a3.
    app.SetVersionData(1, 6, 2, 1, 3);
    SoftwareUpdateCurrent window;
    // The constructor already shows the window; ShowModal is not needed for that.
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Software Update"));
    EXPECT_EQ(window.size(), QSize(659, 197));
    // Equal minimum and maximum sizes are what keep the user from resizing the window.
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    EXPECT_FALSE(window.windowFlags() & Qt::WindowCloseButtonHint);

    // Pairs each accessor with its object name and its place in the window, given as x, y, width
    // and height.
    const struct
    {
        QWidget* control;
        const char* name;
        QRect geometry;
    } controls[] = {
        {window.StaticText1(), "StaticText1", {115, 26, 457, 20}},
        {window.mLatest(), "mLatest", {381, 100, 260, 20}},
        {window.mCurrent(), "mCurrent", {115, 100, 260, 20}},
        {window.DescriptionText(), "DescriptionText", {115, 58, 508, 39}},
        {window.AlertCanvas(), "AlertCanvas", {30, 26, 64, 87}},
        {window.PB_OK1(), "PB_OK1", {542, 154, 99, 22}},
    };
    for (const auto& c : controls) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.control->objectName(), QLatin1String(c.name));
        EXPECT_EQ(c.control->geometry(), c.geometry);
        // The accessor and a search of the object tree by name must lead to the same widget, so
        // code may use either one.
        EXPECT_EQ(window.findChild<QWidget*>(QLatin1String(c.name)), c.control);
    }
    EXPECT_EQ(window.StaticText1()->text(), QStringLiteral("Your software is up to date."));
    EXPECT_TRUE(window.StaticText1()->font().bold());
    EXPECT_EQ(window.mLatest()->text(), QStringLiteral("Latest Version:"));
    EXPECT_EQ(window.mCurrent()->text(), QStringLiteral("Installed Version: 1.6.2a3"));
    EXPECT_EQ(window.DescriptionText()->text(), SoftwareUpdateSTRs::IDS_SU_UpToDate1());
    EXPECT_EQ(window.PB_OK1()->text(), QStringLiteral("OK"));
    // Qt makes push buttons in a dialog auto-default unless told otherwise, and such a button
    // answers Return. Both properties have to be off for the keys to leave the window open.
    EXPECT_FALSE(window.PB_OK1()->isDefault());
    EXPECT_FALSE(window.PB_OK1()->autoDefault());
}

TEST_F(UpdateWindowsTest, OnlyOKEndsTheUpToDateWindow)
{
    SoftwareUpdateCurrent window;
    bool stillOpenAfterKeys = false;
    // The handler is queued before ShowModal because that call returns only once the window has
    // ended. It may capture the local flag by reference, since it runs inside that call.
    ModalAnswers::Push([&stillOpenAfterKeys](QDialog* d) {
        PressKeys(d);
        stillOpenAfterKeys = d->isVisible();
        qobject_cast<SoftwareUpdateCurrent*>(d)->PB_OK1()->click();
    });
    window.ShowModal();
    // The flag starts as false, so this also fails if the handler never ran.
    EXPECT_TRUE(stillOpenAfterKeys);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(UpdateWindowsTest, TheNewerVersionWindowAsBuilt)
{
    SoftwareUpdateAvailable window;
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Software Update"));
    EXPECT_EQ(window.size(), QSize(659, SoftwareUpdateAvailable::kClosedHeight));

    // These places are checked with the window closed. The text behind the triangle starts at y
    // 214, below the buttons, which end at 176.
    const struct
    {
        QWidget* control;
        const char* name;
        QRect geometry;
    } controls[] = {
        {window.StaticText1(), "StaticText1", {115, 26, 499, 59}},
        {window.DisclosureTriangle1(), "DisclosureTriangle1", {14, 154, 18, 18}},
        {window.MoreInfoText(), "MoreInfoText", {39, 152, 210, 20}},
        {window.mInfo(), "mInfo", {45, 214, 569, 69}},
        {window.mLatest(), "mLatest", {381, 100, 260, 20}},
        {window.mCurrent(), "mCurrent", {115, 100, 260, 20}},
        {window.IDNEVER(), "IDNEVER", {293, 389, 32, 32}},
        {window.AlertCanvas(), "AlertCanvas", {30, 26, 64, 87}},
        {window.IDCANCEL(), "IDCANCEL", {419, 154, 99, 22}},
        {window.IDOK(), "IDOK", {542, 154, 99, 22}},
        {window.IDLATER(), "IDLATER", {295, 154, 99, 22}},
        {window.Separator1(), "Separator1", {20, 202, 617, 3}},
    };
    for (const auto& c : controls) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.control->objectName(), QLatin1String(c.name));
        EXPECT_EQ(c.control->geometry(), c.geometry);
    }
    // The two lines of the message are shown as two lines.
    EXPECT_EQ(window.StaticText1()->text(), QStringLiteral("A newer version of this application is available.\n"
                                                           "Click OK to download from the web site."));
    EXPECT_EQ(window.MoreInfoText()->text(), QStringLiteral("More information..."));
    EXPECT_EQ(window.mInfo()->text(), QStringLiteral("-- more information --"));
    // With plain text, any markup in the information is shown as typed instead of being rendered.
    EXPECT_EQ(window.mInfo()->textFormat(), Qt::PlainText);
    // This test sets no version, so the label shows the one the fixture starts with: no third
    // number and no stage suffix.
    EXPECT_EQ(window.mCurrent()->text(), QStringLiteral("Installed Version: 1.6"));
    EXPECT_EQ(window.IDLATER()->text(), QStringLiteral("Later"));
    // isHidden asks whether the button itself was hidden, so the answer does not depend on the
    // state of the window around it.
    EXPECT_TRUE(window.IDLATER()->isHidden());
    EXPECT_FALSE(window.DisclosureTriangle1()->isChecked());
    EXPECT_FALSE(window.IDNEVER()->isChecked());
    // The never-again box lies wholly below the window, open or closed, and
    // cannot be reached from the keyboard either.
    EXPECT_GE(window.IDNEVER()->geometry().top(), SoftwareUpdateAvailable::kOpenHeight);
    EXPECT_EQ(window.IDNEVER()->focusPolicy(), Qt::NoFocus);
    // As in the up-to-date window, Qt must not get a default button of its own to push on Return.
    for (QPushButton* button : {window.IDOK(), window.IDCANCEL(), window.IDLATER()}) {
        EXPECT_FALSE(button->isDefault());
        EXPECT_FALSE(button->autoDefault());
    }
}

TEST_F(UpdateWindowsTest, MoreInformationOpensAndClosesTheReasonArea)
{
    SoftwareUpdateAvailable window;
    // Two clicks walk the triangle through checked and back. The height follows its state, while
    // the controls stay where they are.
    window.DisclosureTriangle1()->click();
    EXPECT_EQ(window.height(), SoftwareUpdateAvailable::kOpenHeight);
    EXPECT_EQ(window.mInfo()->geometry(), QRect(45, 214, 569, 69)) << "no control moves";
    window.DisclosureTriangle1()->click();
    EXPECT_EQ(window.height(), SoftwareUpdateAvailable::kClosedHeight);

    // The label holds no state of its own: a press on it flips the triangle, and the height
    // follows from that.
    PressMouseOn(window.MoreInfoText());
    EXPECT_TRUE(window.DisclosureTriangle1()->isChecked());
    EXPECT_EQ(window.height(), SoftwareUpdateAvailable::kOpenHeight);
    PressMouseOn(window.MoreInfoText());
    EXPECT_FALSE(window.DisclosureTriangle1()->isChecked());
    EXPECT_EQ(window.height(), SoftwareUpdateAvailable::kClosedHeight);

    // A quick double click is two presses on the label as on the triangle:
    // Qt delivers the second one as a double click event.
    for (QWidget* target : {static_cast<QWidget*>(window.DisclosureTriangle1()),
                            static_cast<QWidget*>(window.MoreInfoText())}) {
        SCOPED_TRACE(target->objectName().toStdString());
        // Counting is needed because the end state proves nothing: with no toggle at all the
        // window would be closed as well. Only two toggles show that both presses counted.
        int heightChanges = 0;
        const QMetaObject::Connection counting = QObject::connect(
            window.DisclosureTriangle1(), &QToolButton::toggled, [&heightChanges] { ++heightChanges; });
        PressMouseOn(target);
        DoubleClickOn(target);
        // The window outlives this round of the loop but the counter does not, so a connection
        // left in place would write to a dead variable on the next click.
        QObject::disconnect(counting);
        EXPECT_EQ(heightChanges, 2);
        EXPECT_FALSE(window.DisclosureTriangle1()->isChecked());
        EXPECT_EQ(window.height(), SoftwareUpdateAvailable::kClosedHeight);
    }
}

TEST_F(UpdateWindowsTest, TheNewerVersionWindowReturnsTheButtonThatEndedIt)
{
    const struct
    {
        const char* name;
        std::function<void(SoftwareUpdateAvailable*)> act;
        // A function rather than a pointer, because each case builds a new window and its buttons
        // do not exist yet when the table is filled.
        std::function<QPushButton*(SoftwareUpdateAvailable&)> expected;
    } cases[] = {
        {"OK", [](SoftwareUpdateAvailable* w) { w->IDOK()->click(); },
         [](SoftwareUpdateAvailable& w) { return w.IDOK(); }},
        {"Cancel", [](SoftwareUpdateAvailable* w) { w->IDCANCEL()->click(); },
         [](SoftwareUpdateAvailable& w) { return w.IDCANCEL(); }},
        {"keys, then Cancel",
         [](SoftwareUpdateAvailable* w) {
             // The keys must neither close the window nor settle its result; the Cancel click that
             // follows still decides it.
             PressKeys(w);
             EXPECT_TRUE(w->isVisible());
             w->IDCANCEL()->click();
         },
         [](SoftwareUpdateAvailable& w) { return w.IDCANCEL(); }},
        {"closed by other means", [](SoftwareUpdateAvailable* w) { w->close(); },
         [](SoftwareUpdateAvailable&) -> QPushButton* { return nullptr; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SoftwareUpdateAvailable window;
        auto act = c.act;
        ModalAnswers::Push([act](QDialog* d) { act(qobject_cast<SoftwareUpdateAvailable*>(d)); });
        // The result is compared as a pointer, so it must be that very button of this window, or
        // null if no button ended it.
        EXPECT_EQ(window.ShowModal(), c.expected(window));
        EXPECT_FALSE(window.isVisible());
    }
}

TEST_F(UpdateWindowsTest, TheTitleDropsTheLastThreeCharactersWhateverTheyAre)
{
    // Three periods are removed exactly. With a one-character ellipsis the cut takes two letters
    // as well, so "jour" plus the ellipsis leaves "jo"; characters are counted, not UTF-8 bytes. A
    // text shorter than three characters, such as "ab", becomes empty instead of failing.
    const struct
    {
        QString text;
        QString title;
    } cases[] = {
        {QStringLiteral("Software Update..."), QStringLiteral("Software Update")},
        {QString::fromUtf8("Mise \xC3\xA0 jour\xE2\x80\xA6"), QStringLiteral("Mise \u00E0 jo")},
        {QStringLiteral("ab"), QString()},
        {QString(), QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UpdateWindowLook::WithoutLastThree(c.text), c.title) << c.text.toStdString();
}

} // namespace

namespace {

// What Return, Enter and Escape push in a window that holds an extra default
// and an extra cancel button, hidden: the windows' own key handling pushes
// hidden but enabled buttons too, the first enabled one in control order.
template <class Window>
void CheckTheKeysPushHiddenButtons(Window& window)
{
    // The window is the parent of the three extra buttons and deletes them, so nothing is freed
    // here.
    auto* disabledDefault = new QPushButton(&window);
    disabledDefault->setDefault(true);
    disabledDefault->setEnabled(false);
    auto* hiddenDefault = new QPushButton(&window);
    hiddenDefault->setDefault(true);
    hiddenDefault->hide();
    auto* hiddenCancel = new QPushButton(&window);
    // QPushButton has a default property but none for cancel, so that role has to be set through
    // Globals.
    Globals::SetCancelButton(hiddenCancel, true);
    hiddenCancel->hide();
    int defaults = 0;
    int cancels = 0;
    int disabledPushes = 0;
    // The lambdas refer to local counters while the connections last as long as the buttons.
    // Callers must therefore let the window go after this check without pushing anything more.
    QObject::connect(hiddenDefault, &QPushButton::clicked, [&defaults] { ++defaults; });
    QObject::connect(hiddenCancel, &QPushButton::clicked, [&cancels] { ++cancels; });
    QObject::connect(disabledDefault, &QPushButton::clicked, [&disabledPushes] { ++disabledPushes; });

    // Sends only the press, straight to the window. Enter and Escape are sent without text below,
    // so the key code alone must be enough to recognise them.
    const auto press = [&window](int key, const QString& text = {}) {
        QTest::sendKeyEvent(QTest::Press, &window, Qt::Key(key), text, Qt::NoModifier);
    };
    press(Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(defaults, 1);
    press(Qt::Key_Enter);
    EXPECT_EQ(defaults, 2);
    press(Qt::Key_Escape);
    EXPECT_EQ(cancels, 1);
    press(Qt::Key_A, QStringLiteral("a"));
    // The counters add up over the whole run: two default pushes and one cancel push make 3, and
    // the letter must leave that sum alone.
    EXPECT_EQ(defaults + cancels, 3) << "another key pushes nothing";
    EXPECT_EQ(disabledPushes, 0);

    hiddenDefault->setEnabled(false);
    // Called directly to see the return value: false means that the key found no button to push.
    EXPECT_FALSE(window.Event_KeyDown(QStringLiteral("\r"))) << "no enabled default button is left";
}

// Each window lives in its own block, so it is gone, along with its connections, before the next
// one is built.
TEST_F(UpdateWindowsTest, ReturnAndEscapePushHiddenDefaultAndCancelButtons)
{
    {
        SCOPED_TRACE("up to date");
        SoftwareUpdateCurrent window;
        CheckTheKeysPushHiddenButtons(window);
    }
    {
        SCOPED_TRACE("newer version");
        SoftwareUpdateAvailable window;
        CheckTheKeysPushHiddenButtons(window);
    }
    {
        SCOPED_TRACE("checking");
        SoftwareUpdateCheck window(false);
        CheckTheKeysPushHiddenButtons(window);
    }
}

TEST_F(UpdateWindowsTest, NoKeyPushesTheWindowsOwnButtons)
{
    // None of their buttons is marked default or cancel.
    SoftwareUpdateCurrent current;
    SoftwareUpdateAvailable available;
    // Event_KeyDown takes the typed character and not a Qt key code; 27 is the ASCII code of
    // Escape.
    for (const QString& key : {QStringLiteral("\r"), QString(QChar(3)), QString(QChar(27))}) {
        EXPECT_FALSE(current.Event_KeyDown(key));
        EXPECT_FALSE(available.Event_KeyDown(key));
    }
}

} // namespace
