#include "engine/render/PassTimes.h"

#include <gtest/gtest.h>

using eng::PassTimes;

// Each place's passes are the mean over the frames it was drawn in, in the order they first came.
TEST(PassTimesTest, EachPlaceAveragesItsPassesOverTheFramesItWasDrawnIn) {
    PassTimes t;
    EXPECT_TRUE(t.lines().empty());
    t.add("frame", "overlay", 2.0);
    t.add("camera \"View\"", "opaque", 4.0);
    t.add("camera \"View\"", "sky", 1.0);
    t.endFrame();
    t.add("frame", "overlay", 4.0);
    t.endFrame(); // the view was not drawn in this one
    t.add("frame", "overlay", 3.0);
    t.add("camera \"View\"", "opaque", 6.0);
    t.add("camera \"View\"", "opaque", 2.0); // twice in a frame: both count
    t.add("camera \"View\"", "sky", 3.0);
    t.endFrame();
    const auto lines = t.lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "passes: frame frames=3 overlay=3.00 total=3.00 (ms a frame it was drawn in)");
    EXPECT_EQ(lines[1], "passes: camera \"View\" frames=2 opaque=6.00 sky=2.00 total=8.00 (ms a frame it was "
                        "drawn in)");
    // A place timed in a frame that never ended is not reported.
    t.add("camera \"Late\"", "clear", 1.0);
    EXPECT_EQ(t.lines().size(), 2u);
}
