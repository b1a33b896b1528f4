#include "engine/render/FrameStats.h"

#include "RenderFixture.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

using eng::FrameStats;

TEST(FrameStatsTest, PercentilesFpsAndWorstFrameComeFromTheFrameTimes) {
    FrameStats s;
    for (int i = 1; i <= 100; ++i)
        s.addFrame(double(i), 0, 0, 0); // 1..100 ms
    EXPECT_EQ(s.frames(), 100);
    EXPECT_DOUBLE_EQ(s.percentileMs(0.50), 50.0);
    EXPECT_DOUBLE_EQ(s.percentileMs(0.95), 95.0);
    EXPECT_DOUBLE_EQ(s.percentileMs(0.99), 99.0);
    EXPECT_DOUBLE_EQ(s.maxMs(), 100.0);
    EXPECT_NEAR(s.fps(), 100.0 / 5.05, 1e-9); // 5050 ms in all
    FrameStats none;
    EXPECT_EQ(none.fps(), 0.0);
    EXPECT_EQ(none.percentileMs(0.99), 0.0);
}

TEST(FrameStatsTest, SlowFramesCountAsHitchesOnlyAfterTheFirstSecond) {
    FrameStats s;
    s.addFrame(400, 0, 0, 0); // loading: the first second is not counted
    s.addFrame(400, 0, 0, 0);
    s.addFrame(60, 0, 0, 0);   // still inside the first second (800 ms before it)
    s.addFrame(150, 0, 0, 0);  // so is this one (860 ms before it)
    s.addFrame(49.9, 0, 0, 0); // after it, but under 50 ms
    s.addFrame(50, 0, 0, 0);
    s.addFrame(120, 0, 0, 0);
    s.addFrame(-3, 0, 0, 0); // a clock that ran backwards counts as nothing
    EXPECT_EQ(s.hitches(), 2);
    EXPECT_EQ(s.frames(), 8);
    EXPECT_DOUBLE_EQ(s.percentileMs(0.0), 0.0);
}

TEST(FrameStatsTest, TheLineHasEveryFigureInItsOrder) {
    FrameStats s;
    s.addFrame(10, 12, 3000, 2);
    s.addFrame(20, 40, 1000, 3);
    s.addFrame(30, 7, 90000, 1);
    const std::string line = s.line(123.4);
    EXPECT_EQ(line,
              "stats: frames=3 fps=50.0 frame_ms_p50=20.00 p95=30.00 p99=30.00 max=30.00 draw_calls_max=40 "
              "triangles_max=90000 cameras_max=3 rss_mb=123 hitches=0");
    EXPECT_GT(FrameStats::peakRssMb(), 1.0);
}

// The draw counts in the line are the renderer's own for a scene whose cost is known.
TEST_F(RenderFixture, TheStatsLineCountsWhatTheRendererDrewInAKnownScene) {
    makeCamera();
    for (int i = 0; i < 5; ++i)
        makeCube(eng::Vec3(float(i) - 2.f, 0, 8), eng::Vec4(1, 0, 0, 1));
    makeCube(eng::Vec3(0, 0, -8), eng::Vec4(1)); // behind the camera: culled
    FrameStats s;
    for (int i = 0; i < 3; ++i) {
        frame();
        const auto& r = renderer->stats();
        s.addFrame(16.0, r.drawCalls, r.triangles, r.cameras);
    }
    const std::string line = s.line(FrameStats::peakRssMb());
    // Five boxes of twelve triangles, each with a material of its own (one call each), through one camera.
    EXPECT_NE(line.find(" draw_calls_max=5 triangles_max=60 cameras_max=1 "), std::string::npos) << line;
    EXPECT_TRUE(std::regex_search(line, std::regex("^stats: frames=3 fps=62\\.5 ")));
}
