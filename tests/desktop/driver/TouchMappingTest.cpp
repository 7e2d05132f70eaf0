#include <gtest/gtest.h>

#include "desktop/driver/TouchMapping.h"
#include "engine/director/View.h"
#include "game/app/AppGeometry.h"

namespace driver {
namespace {

// The view as the launch hook leaves it for a device frame.
engine::View launchedView(float width, float height) {
    engine::View view;
    view.setFrameSize({width, height});
    const AppGeometry geometry = computeGeometry(width, height);
    view.setDesignResolutionSize(geometry.designSize.width, geometry.designSize.height,
                                 engine::ResolutionPolicy::SHOW_ALL);
    return view;
}

TEST(TouchMapping, DesignPointsLandOnTheFramePixelsAFingerWouldTouch) {
    struct Case {
        float frameWidth, frameHeight;
        engine::Vec2 design, pixel;
    };
    const std::vector<Case> cases = {
        // 768 × 1024: the 320 × 426.67 design fills the frame at 2.4 pixels a unit.
        {768, 1024, {0, 0}, {0, 1024}},
        {768, 1024, {160, 213.333f}, {384, 512}},
        {768, 1024, {320, 426.667f}, {768, 0}},
        // 1080 × 2340: the design is capped at 568 high, scaled 3.375, with 211.5-pixel bands
        // above and below.
        {1080, 2340, {0, 0}, {0, 2128.5f}},
        {1080, 2340, {0, 568}, {0, 211.5f}},
        {1080, 2340, {160, 284}, {540, 1170}},
        {1080, 2340, {320, 568}, {1080, 211.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.frameWidth << "x" << c.frameHeight << " (" << c.design.x
                                          << ", " << c.design.y << ")");
        const engine::View view = launchedView(c.frameWidth, c.frameHeight);
        const engine::Vec2 pixel = designToFramePixel(view, c.design);
        EXPECT_NEAR(pixel.x, c.pixel.x, 0.01f);
        EXPECT_NEAR(pixel.y, c.pixel.y, 0.01f);
        // And the touch the director makes of that pixel is the scripted point again.
        const engine::Vec2 back = view.convertFrameToDesign(pixel);
        EXPECT_NEAR(back.x, c.design.x, 0.001f);
        EXPECT_NEAR(back.y, c.design.y, 0.001f);
    }
}

}  // namespace
}  // namespace driver
