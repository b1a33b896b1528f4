#include "game/utilities/FrameShare.h"

#include <gtest/gtest.h>

#include <cmath>

using game::frameShare;

TEST(FrameShareTest, SmoothingClosesTheSameShareOverTimeAtAnyFrameRate) {
    // One 60th of a second closes the share itself; any split of the same time closes the same in all.
    EXPECT_NEAR(frameShare(0.1f, 1.f / 60.f), 0.1f, 1e-6f);
    for (const int frames : {1, 3, 7, 24}) {
        float left = 1.f;
        for (int i = 0; i < frames; ++i)
            left *= 1.f - frameShare(0.1f, (1.f / 20.f) / float(frames));
        EXPECT_NEAR(left, std::pow(0.9f, 3.f), 1e-5f) << frames << " frames";
    }
    // No time (a pause), a bad frame length or no share: nothing moves; a whole share closes at once.
    EXPECT_EQ(frameShare(0.1f, 0.f), 0.f);
    EXPECT_EQ(frameShare(0.1f, -0.02f), 0.f);
    EXPECT_EQ(frameShare(0.1f, NAN), 0.f);
    EXPECT_EQ(frameShare(0.f, 0.5f), 0.f);
    EXPECT_EQ(frameShare(1.f, 0.001f), 1.f);
    EXPECT_EQ(frameShare(3.f, 0.001f), 1.f);
}
