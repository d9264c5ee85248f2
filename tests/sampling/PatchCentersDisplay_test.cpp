/*
 * Checks how showing or hiding the patch markers changes the two marker sets, using one fake host
 * for both arguments of the call. Showing also asks for the averages once, while hiding clears the
 * markers and the grid flag and asks for none.
 */
#include "FakePreviewHost.h"

#include <gtest/gtest.h>

namespace {

class PatchCentersDisplayTest : public testing::Test
{
protected:
    FakePreviewHost host;
};

} // namespace

TEST_F(PatchCentersDisplayTest, ShowingHidesTheOtherSetAndShowsTheSetInUse)
{
    for (int j = 0; j < 24; ++j)
        host.CheckerSquare24At(j).fRectangle->SetVisible(true);
    Sampling::ShowPatchCenters(host, host, true);
    EXPECT_TRUE(host.fGridShown);
    for (int j = 0; j < 24; ++j)
        EXPECT_FALSE(host.CheckerSquare24At(j).fRectangle->Visible()) << j;
    for (int k = 0; k < 48; ++k)
        EXPECT_TRUE(host.CheckerSquareAt(k).fRectangle->Visible()) << k;
    EXPECT_EQ(host.getAverageRGBsCalls, 1);

    Sampling::ShowPatchCenters(host, host, false);
    EXPECT_FALSE(host.fGridShown);
    EXPECT_EQ(host.getAverageRGBsCalls, 1);
    for (int k = 0; k < 48; ++k)
        EXPECT_FALSE(host.CheckerSquareAt(k).fRectangle->Visible()) << k;
}

TEST_F(PatchCentersDisplayTest, TheFirstMarkerStandsForItsSet)
{
    host.CheckerSquareAt(0).fRectangle->SetVisible(true);
    host.CheckerSquareAt(5).fRectangle->SetVisible(false);
    // Marker 0 is already visible, so its whole set counts as shown and marker 5 is left hidden.
    Sampling::ShowPatchCenters(host, host, true);
    EXPECT_FALSE(host.CheckerSquareAt(5).fRectangle->Visible());
}

TEST_F(PatchCentersDisplayTest, ShowingWithoutAPhotoKeepsTheMarkersWhereTheyWere)
{
    host.CheckerSquareAt(3).fRectangle->SetLeft(77);
    // With no photo no centre is computed, so the left edge set by hand stays at 77.
    Sampling::ShowPatchCenters(host, host, true);
    EXPECT_EQ(host.CheckerSquareAt(3).fRectangle->Left(), 77);
    EXPECT_TRUE(host.CheckerSquareAt(3).fRectangle->Visible());
}
