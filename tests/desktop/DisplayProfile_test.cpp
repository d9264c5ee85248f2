// The monitor's profile as an X11 colour daemon publishes it: the
// _ICC_PROFILE property of the root window, read by the main window on the
// private X server of this test process.
#include "X11Windows.h"
#include "colour/IccProfile.h"
#include "support/Files.h"
#include "support/WindowSandbox.h"

#include <xcb/xcb.h>

#include <cstdlib>

namespace {

using X11Windows::Atom;
using X11Windows::Connection;
using X11Windows::Root;

void SetRootProperty(const QByteArray& name, xcb_atom_t type, quint8 format, const QByteArray& bytes)
{
    // The X request counts elements of the given width, not bytes: 256 bytes make 256 units in
    // format 8 but 64 in format 32. A format of 0 would divide by zero, so callers must pass 8, 16
    // or 32.
    const quint32 units = quint32(bytes.size()) / (format / 8);
    xcb_change_property(Connection(), XCB_PROP_MODE_REPLACE, Root(), Atom(name), type, format, units,
                        bytes.constData());
    // The change itself gets no answer. Waiting for the reply to a later request on the same
    // connection proves the server has carried it out before a window reads the property.
    free(xcb_get_input_focus_reply(Connection(), xcb_get_input_focus(Connection()), nullptr));
}

void DeleteRootProperty(const QByteArray& name)
{
    // Deleting a property that isn't set is no error in X, so cleanup can name both properties
    // whatever the test did.
    xcb_delete_property(Connection(), Root(), Atom(name));
    free(xcb_get_input_focus_reply(Connection(), xcb_get_input_focus(Connection()), nullptr));
}

class X11DisplayProfileTest : public WindowSandbox
{
protected:
    void SetUp() override
    {
        WindowSandbox::SetUp();
        // The window system's own screens, not the fixed ones of the sandbox.
        DisplayProfileSource::SetScreensForTesting(std::nullopt);
        // The variable wins over the property, so one inherited from the shell running the tests
        // would decide the results.
        SaveEnv(DisplayProfileSource::kOverrideVariable, QString());
        ASSERT_NE(Connection(), nullptr);
    }

    void TearDown() override
    {
        // Root properties belong to the server and outlive the test's windows. An assertion can
        // leave a test early, so they are removed here as well.
        for (const char* name : {"_ICC_PROFILE", "_ICC_PROFILE_1"})
            DeleteRootProperty(name);
        WindowSandbox::TearDown();
    }

    const QByteArray adobe = TestFiles::Read(QStringLiteral(KT_BUILD_SUPPORT_DIR "/Resources/Defs/Adobe RGB (1998).icc"));
    const QByteArray proPhoto = TestFiles::Read(QStringLiteral(KT_BUILD_SUPPORT_DIR "/Resources/Defs/ProPhotoRGB.icc"));
};

TEST_F(X11DisplayProfileTest, TheWindowTakesTheProfileOfTheRootWindowProperty)
{
    ASSERT_FALSE(adobe.isEmpty());
    const QByteArray sRGB = IccProfile::BuiltInSRGB().ContentBytes();
    // Expected bytes go through IccProfile too, so both sides are compared in the same form. The
    // padded case expects these same bytes, without the added zeros.
    const QByteArray adobeAsOpened = IccProfile::OpenMemory(adobe).ContentBytes();
    // Larger than one read of the property, so it is read in pieces.
    const QByteArray padded = adobe + QByteArray(1536 * 1024, '\0');
    // A missing or wrongly typed property falls back to sRGB, while a well-formed property holding
    // no profile gives a null profile.
    enum class Expect { Profile, SRGB, Nothing };
    const struct
    {
        const char* name;
        QByteArray atom;
        xcb_atom_t type;
        quint8 format;
        QByteArray bytes;
        Expect expect;
    } cases[] = {
        {"no property", {}, 0, 0, {}, Expect::SRGB},
        {"the profile", "_ICC_PROFILE", XCB_ATOM_CARDINAL, 8, adobe, Expect::Profile},
        {"read in pieces", "_ICC_PROFILE", XCB_ATOM_CARDINAL, 8, padded, Expect::Profile},
        {"not CARDINAL", "_ICC_PROFILE", XCB_ATOM_STRING, 8, adobe, Expect::SRGB},
        {"not 8-bit", "_ICC_PROFILE", XCB_ATOM_CARDINAL, 32, adobe, Expect::SRGB},
        {"not a profile", "_ICC_PROFILE", XCB_ATOM_CARDINAL, 8, QByteArray(256, 'x'), Expect::Nothing},
        {"another screen's", "_ICC_PROFILE_1", XCB_ATOM_CARDINAL, 8, adobe, Expect::SRGB},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The first case has an empty atom and format 0, and must not reach SetRootProperty.
        if (!c.atom.isEmpty())
            SetRootProperty(c.atom, c.type, c.format, c.bytes);
        CheckerWindow& w = Open();
        switch (c.expect) {
        case Expect::Profile:
            EXPECT_EQ(w.CurrentDisplayProfile().ContentBytes(), adobeAsOpened);
            break;
        case Expect::SRGB:
            EXPECT_EQ(w.CurrentDisplayProfile().ContentBytes(), sRGB);
            break;
        case Expect::Nothing:
            EXPECT_TRUE(w.CurrentDisplayProfile().IsNull());
            break;
        }
        // Otherwise the last case, which sets only _ICC_PROFILE_1, would still find the 256 'x'
        // bytes in _ICC_PROFILE.
        if (!c.atom.isEmpty())
            DeleteRootProperty(c.atom);
    }
}

TEST_F(X11DisplayProfileTest, TheEnvironmentVariableOverridesTheProperty)
{
    // Property and variable name different profiles, so the result shows which one won.
    SetRootProperty("_ICC_PROFILE", XCB_ATOM_CARDINAL, 8, adobe);
    SaveEnv(DisplayProfileSource::kOverrideVariable,
            QStringLiteral(KT_BUILD_SUPPORT_DIR "/Resources/Defs/ProPhotoRGB.icc"));
    CheckerWindow& w = Open();
    EXPECT_EQ(w.CurrentDisplayProfile().ContentBytes(), IccProfile::OpenMemory(proPhoto).ContentBytes());
}

TEST_F(X11DisplayProfileTest, AMonitorProfileSetLaterIsFoundWhenTheWindowMoves)
{
    CheckerWindow& w = Open();
    // Starting from sRGB shows that the later profile comes from the move.
    EXPECT_EQ(w.CurrentDisplayProfile().ContentBytes(), IccProfile::BuiltInSRGB().ContentBytes());
    SetRootProperty("_ICC_PROFILE", XCB_ATOM_CARDINAL, 8, adobe);
    w.Event_Moved();
    EXPECT_EQ(w.CurrentDisplayProfile().ContentBytes(), IccProfile::OpenMemory(adobe).ContentBytes());
}

} // namespace
