#include "foundation/Exceptions.h"
#include "sampling/PreviewState.h"

#include <gtest/gtest.h>

#include <utility>

// The state of a window whose photo is not yet open: no pictures and no chart
// records. Whatever reaches for a record gets the window's refusal, never a
// read past the end of an empty set or through an empty slot.
TEST(PreviewStateTest, AStateWithoutRecordsRefusesEveryRecord)
{
    PreviewState state;
    EXPECT_EQ(state.PictureToDraw(), nullptr);
    EXPECT_THROW(state.CheckerSquareAt(0), OutOfBoundsException);
    EXPECT_THROW(state.CheckerSquare24At(0), OutOfBoundsException);

    // Slots made but not yet filled, as while the window builds its records.
    state.fCheckerSquares.resize(48);
    state.fCheckerSquares24.resize(24);
    EXPECT_THROW(state.CheckerSquareAt(47), OutOfBoundsException);
    EXPECT_THROW(std::as_const(state).CheckerSquare24At(23), OutOfBoundsException);
}
