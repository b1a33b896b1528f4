#include "RenderFixture.h"

#include "engine/render/Draw2D.h"
#include "engine/render/Light.h"

using namespace eng;

TEST_F(RenderFixture, RedCubeInFrontOfTheCameraMakesTheCentrePixelRed) {
    makeCamera();
    makeCube(Vec3(0, 0, 5), Vec4(1, 0, 0, 1));
    frame();
    Image img = shot();
    ASSERT_EQ(img.width, kW);
    ASSERT_EQ(img.height, kH);
    EXPECT_THAT(px(img, kW / 2, kH / 2), ColorNear(Vec4(1, 0, 0, 1), 0.02f));
    EXPECT_THAT(px(img, 1, 1), ColorNear(Vec4(0, 0, 0, 1), 0.02f)); // the corner sees past the cube
}
