// The update windows on nothing but WindowServices: the version they show is
// the registered application object's, and none runs once it is quitting.
#include "support/FakeWindowServices.h"
#include "dialogs/ModalAnswers.h"
#include "foundation/Exceptions.h"
#include "update/SoftwareUpdateAvailable.h"
#include "update/SoftwareUpdateCurrent.h"
#include "update/UpdateInstalledVersion.h"

#include <QLabel>
#include <gtest/gtest.h>

#include <functional>

namespace {

TEST(UpdateWindowServices, TheResultWindowsShowTheRegisteredVersionAndRunNothingWhileQuitting)
{
    // Registers itself as windowServices() for as long as it lives, so it must exist before the
    // windows are made.
    FakeWindowServices app;
    app.version[0] = 2;
    app.version[1] = 3;
    app.version[2] = 4;
    app.version[3] = 1;
    app.version[4] = 5;
    // The five version entries map to the members in order, so both windows should show 2.3.4a5.
    const QString shown = InstalledVersionText(InstalledVersion{2, 3, 4, 1, 5});

    struct Case
    {
        const char* window;
        std::function<QString()> openAndRun;
    };
    const Case cases[] = {
        {"up to date",
         [] {
             SoftwareUpdateCurrent window;
             window.ShowModal();
             return window.mCurrent()->text();
         }},
        {"newer version",
         [] {
             SoftwareUpdateAvailable window;
             EXPECT_EQ(window.ShowModal(), nullptr);
             return window.mCurrent()->text();
         }},
    };
    // Set before a window is opened, so that ShowModal has to return without starting a run.
    app.quitting = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        ModalAnswers::Clear();
        // A run would use up this answer, so one still pending afterwards proves that none
        // started. If one did, hiding the dialog ends it and the test fails instead of hanging.
        ModalAnswers::Push([](QDialog* d) { d->hide(); });
        EXPECT_EQ(c.openAndRun(), shown);
        EXPECT_EQ(ModalAnswers::Pending(), 1) << "a run started";
    }
    // The unused answer of the last case would otherwise stay queued for a later test.
    ModalAnswers::Clear();
}

TEST(UpdateWindowServices, WithoutAnApplicationObjectThereIsNoInstalledVersion)
{
    // Fails early if another test left its services registered, as the throw below depends on
    // there being none.
    ASSERT_EQ(windowServices(), nullptr);
    EXPECT_THROW(InstalledVersionOfApp(), NilObjectException);
    {
        FakeWindowServices app;
        EXPECT_EQ(InstalledVersionOfApp().major, 1);
    }
    EXPECT_EQ(windowServices(), nullptr);
}

} // namespace
