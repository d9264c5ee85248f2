// The code locations of the fatal-error message: each guarded operation that
// fails reports its own "[module:location]", which users quote to support.
// One row per operation and a failure forced on it.
#include "support/FakeAppServices.h"
#include "support/ThrowingButtonPushTimer.h"
#include "app/KorvelTarnixApp.h"
#include "averaging/AverageDialog.h"
#include "dialogs/AlertDialog.h"
#include "dialogs/ModalAnswers.h"
#include "foundation/PreferenceProperties.h"
#include "preferences/OldPreferences.h"
#include "preferences/PreferencesDialog.h"
#include "support/Recorders.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using namespace OldPreferences;

class ErrorLocationsTest : public ::testing::Test
{
protected:
    // Runs before each test on fresh members, so a folder, an application object or a quit count
    // left by one test cannot reach the next.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Counts quit requests instead of ending the process, so the rows after a fatal error can
        // still run and each can be checked for exactly one request.
        app.SetQuitRequest([this] { ++quitRequests; });
        app.fAppName = QStringLiteral("KorvelTarnix");
    }
    // Drops answers a test queued but did not use, for example after a failed ASSERT, so that they
    // cannot answer a dialog of a later test.
    void TearDown() override { ModalAnswers::Clear(); }

    QTemporaryDir dir;
    KorvelTarnixApp app;
    int quitRequests = 0;
};

TEST_F(ErrorLocationsTest, EachFailingOperationReportsItsOwnCode)
{
    // This path is only named and not created, so writing and deleting meet a missing folder while
    // its parent exists.
    const QString gone = QDir(dir.path()).filePath(QStringLiteral("gone"));
    const QString appName = QStringLiteral("KorvelTarnix");
    struct Case
    {
        const char* operation;
        std::function<void()> fail;
        const char* code;
    };
    // The lambdas capture locals and the fixture by reference and run in the loop below, while
    // those are still alive.
    const std::vector<Case> cases = {
        {"path of the preferences file without a folder",
         [&] { OldPrefsFileAbsolutePath(QString(), appName); }, "[112:021]"},
        {"writing the preferences file into a folder that has gone",
         [&] { OldPrefsWrite(gone, appName, PreferenceProperties()); }, "[112:024]"},
        {"deleting the preferences file in a folder that has gone", [&] { OldPrefsDelete(gone, appName); },
         "[112:020]"},
        {"a timed button push that fails",
         [] {
             QPushButton button;
             ThrowingButtonPushTimer timer(&button, nullptr, 0, false, 1000);
             // Called directly, so the row needs neither an event loop nor the timer's interval.
             // The button row and the window row expect the same code.
             timer.Event_Action();
         },
         "[010:005]"},
        {"a timed window close that fails",
         [] {
             QWidget window;
             ThrowingButtonPushTimer timer(nullptr, &window, ButtonPushTimer::kCloseWindow, false, 1000);
             timer.Event_Action();
         },
         "[010:005]"},
        {"the averaging window filling no popup",
         [this] {
             app.fAverageType = 3; // no kind: the window opens with only Cancel
             AverageDialog window;
             std::vector<XMPPopupItem> list;
             qint64 count = 0;
             qint64 index = 0;
             window.DoBuildFilesPopup(QStringLiteral(".xmp"), dir.path(), -1, nullptr, list, count, index);
             window.close();
         },
         "[000:006]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        // The rows share one application object, so the quitting state and the count left by one
        // row are reset before the next.
        app.fQuitting = false;
        quitRequests = 0;
        QStringList messages;
        // The answer has to be queued before the failure, because the alert comes up inside
        // c.fail().
        AnswerNextAlert(messages);
        c.fail();
        ASSERT_EQ(messages.size(), 1);
        // The first row, for instance, must contain " at code location [112:021]." including the
        // blank before and the full stop after.
        EXPECT_TRUE(messages[0].contains(QStringLiteral(" at code location %1.").arg(QLatin1String(c.code))))
            << messages[0].toStdString();
        EXPECT_EQ(quitRequests, 1);
        EXPECT_EQ(ModalAnswers::Pending(), 0);
    }
}

// Windows that read the application object while they open report its
// absence at their own location.
TEST(ErrorLocationsWithoutTheApplication, TheOpeningWindowReportsItsOwnCode)
{
    FakeAppServices services;
    {
        PreferencesDialog window;
        window.close();
    }
    // The window is already destroyed here, so exactly one report covers its opening, closing and
    // destruction together.
    ASSERT_EQ(services.handled.size(), 1u);
    EXPECT_EQ(services.handled[0].module, 2);
    EXPECT_EQ(services.handled[0].location, 2);
    EXPECT_TRUE(services.handled[0].quit);
}

} // namespace
