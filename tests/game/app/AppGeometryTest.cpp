/*
 * Checks how a frame size in pixels becomes a design size, a content scale and a vertical shift,
 * and that applying the result reaches the globals and the director. The calculation is tested on
 * its own with a table of frames. The tests that apply something change state shared by the whole
 * process, so they put it back at their end.
 */
#include <gtest/gtest.h>

#include "engine/director/Director.h"
#include "engine/resource/FileUtils.h"
#include "game/app/AppGeometry.h"
#include "game/app/GlobalConstant.h"

namespace {

// A frame in pixels, followed by the results expected for it. The design width is 320 in each case
// and so has no field.
struct GeometryCase {
    float frameWidth, frameHeight;
    float designHeight, scale, shiftY;
};

TEST(AppGeometry, FrameSizesGiveDesignScaleAndShift) {
    // The height is 320 * frame height / frame width, at most 568. For 768 x 1024 that is 426.667;
    // the scale is 426.667 / 480 = 0.888889, and the shift equals half of 426.667 - 480, plus 3.
    // Above a ratio of 1.5 the scale stays 1 and the shift is the height less 480, as in 568 - 480
    // = 88.
    const GeometryCase cases[] = {
        {768, 1024, 426.667f, 0.888889f, -23.667f},
        {640, 960, 480, 1.0f, 3.0f},  // exactly 1.5: the scaled rule, shift 3 not 0
        {640, 1136, 568, 1.0f, 88.0f},
        {1080, 1920, 568, 1.0f, 88.0f},  // 568.9 capped
        {1080, 2340, 568, 1.0f, 88.0f},
        {1000, 1510, 483.2f, 1.0f, 3.2f},  // just above 1.5: no scale, the shift stays continuous
        {1536, 2048, 426.667f, 0.888889f, -23.667f},
    };
    for (const GeometryCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frameWidth << " x " << c.frameHeight);
        AppGeometry g = computeGeometry(c.frameWidth, c.frameHeight);
        EXPECT_FLOAT_EQ(g.designSize.width, 320);
        EXPECT_NEAR(g.designSize.height, c.designHeight, 1e-3);
        EXPECT_NEAR(g.absoluteContentScale, c.scale, 1e-5);
        EXPECT_NEAR(g.layerAdjustPosY, c.shiftY, 1e-3);
    }
}

TEST(AppGeometry, AFrameWithoutAreaIsTakenAsTheBaseFrame) {
    // Both sides zero, a zero width and a negative width: each must give the results of 640 x 960.
    for (auto [w, h] : {std::pair{0.f, 0.f}, std::pair{0.f, 960.f}, std::pair{-1.f, 5.f}}) {
        AppGeometry g = computeGeometry(w, h);
        EXPECT_FLOAT_EQ(g.designSize.height, 480);
        EXPECT_FLOAT_EQ(g.layerAdjustPosY, 3);
    }
}

TEST(AppGeometry, LaunchSetsGlobalsContentScaleAndShowAllDesign) {
    engine::Director& director = *engine::Director::getInstance();
    director.reset();
    director.getView().setFrameSize({1080, 1920});
    AppGeometry g = applyLaunchGeometry(director);
    EXPECT_FLOAT_EQ(GlobalConstant::ABSOLUTE_CONTENT_SCALE, 1.0f);
    EXPECT_FLOAT_EQ(GlobalConstant::layerAdjustPosY, 88.0f);
    EXPECT_EQ(director.getView().getDesignResolutionSize(), (engine::Size{320, 568}));
    EXPECT_EQ(director.getView().getResolutionPolicy(), engine::ResolutionPolicy::SHOW_ALL);
    // Two picture pixels to a design unit, although this frame has 1080 / 320 = 3.375 pixels to
    // one.
    EXPECT_FLOAT_EQ(director.getContentScaleFactor(), 2.0f);
    EXPECT_EQ(g.designSize, (engine::Size{320, 568}));

    // A second geometry must replace the first one's globals.
    applyGeometry(computeGeometry(768, 1024), director);
    EXPECT_NEAR(GlobalConstant::ABSOLUTE_CONTENT_SCALE, 0.888889f, 1e-5);

    // Leave the process-wide state as the other tests expect it.
    GlobalConstant::ABSOLUTE_CONTENT_SCALE = 1.0f;
    GlobalConstant::layerAdjustPosY = 0.0f;
    director.reset();
    director.getView().setDesignResolutionSize(320, 480, engine::ResolutionPolicy::SHOW_ALL);
}

TEST(AppGeometry, SearchPathsInResourceOrder) {
    engine::FileUtils& files = engine::FileUtils::shared();
    // The file lookup is shared by the process, so the folders set before are kept and put back.
    const std::vector<std::string> saved = files.getSearchPaths();
    applyResourceSearchPaths("/assets");
    const std::vector<std::string> expected = {"/assets/allImages/", "/assets/background/",
                                               "/assets/texture/",   "/assets/common/",
                                               "/assets/sound/",     "/assets/fonts/"};
    EXPECT_EQ(files.getSearchPaths(), expected);
    files.setSearchPaths(saved);
}

}  // namespace
