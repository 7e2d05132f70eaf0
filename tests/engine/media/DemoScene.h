/*
 * Builds one fixed scene that exercises much of the renderer at once, for tests that turn it into
 * a picture and check its pixels. Textures are computed in memory, and positions, tints and angles
 * come from plain formulas, so two runs ask for the same drawing. The scene goes from background
 * to labels by rising z order, which decides what covers what. Moving or recolouring a node here
 * can break the pixel checks that rely on it.
 */
#pragma once

#include <cmath>

#include "MediaTestSupport.h"
#include "engine/label/Label.h"
#include "engine/render/DrawPrimitives.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace engine::testing {

// A 60 × 64 egg: shaded ellipse in `colour`, transparent around it.
inline Texture* eggTexture(Color3B colour) {
    // Filled row by row from the top with four bytes a pixel, 60 × 64 × 4 = 15360 in all, which
    // must match the size given to the image.
    std::vector<uint8_t> rgba;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 60; ++x) {
            // Measures from the pixel's centre. Rows above 34 are shrunk by 0.85, which stretches
            // the upper half and turns the ellipse into an egg.
            const float nx = (x + 0.5f - 30) / 29, ny = (y + 0.5f - 34) / 30 * (y < 34 ? 0.85f : 1.0f);
            const float d = nx * nx + ny * ny;
            // Brightest around a point up and to the left, then falling off with distance: 1.25 -
            // 0.6 = 0.65 at distance 1, and never below 0.35.
            const float light = std::clamp(1.25f - 0.6f * std::hypot(nx + 0.35f, ny + 0.45f), 0.35f, 1.0f);
            // The added 40 lifts dark channels. A channel of 255 in full light would reach 295, so
            // the sum is capped before it is cut to a byte.
            const auto channel = [&](uint8_t c) { return static_cast<uint8_t>(std::min(255.0f, c * light + 40 * light)); };
            // A soft rim: from 0.96 to 1 the alpha falls from opaque to nothing, so 0.98 is about
            // half transparent.
            const uint8_t alpha = d < 0.96f ? 255 : d < 1 ? static_cast<uint8_t>((1 - d) / 0.04f * 255) : 0;
            rgba.insert(rgba.end(), {channel(colour.r), channel(colour.g), channel(colour.b), alpha});
        }
    }
    return Texture::createWithImage(Image::createWithRawData(60, 64, std::move(rgba)));
}

// Draws the launcher band: a filled polygon through a custom command.
class BandNode : public Node {
public:
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override {
        // The shape is given in the node's own coordinates and handed over with the node's
        // transform. The callback captures nothing, so it does not depend on the node when the
        // renderer calls it.
        renderer.addCustom({[](Renderer& r, const AffineTransform&) {
                                const Vec2 band[] = {{0, 0}, {120, 0}, {120, 12}, {70, 12}, {60, 30}, {50, 12}, {0, 12}};
                                DrawPrimitives::drawSolidPoly(r, band, Color4F(0.95f, 0.55f, 0.15f, 1));
                                DrawPrimitives::drawLine(r, {60, 30}, {60, 120}, 1.5f, Color4F(1, 1, 1, 0.6f));
                                for (int i = 0; i < 6; ++i) DrawPrimitives::drawDot(r, {60, 135.0f + 14 * i}, 2.5f, Color4F(1, 1, 1, 0.8f));
                            },
                            nodeToWorld});
    }
};

// Sprites (tinted, turned, translucent), labels, a polygon and a progress bar on a 320 × 480 design.
inline Scene* makeDemoScene() {
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create({28, 36, 72, 255}));
    LayerColor* ground = LayerColor::create({60, 110, 70, 255}, 320, 90);
    scene->addChild(ground);

    const Color3B colours[] = {{230, 60, 60}, {250, 200, 40}, {70, 170, 240}, {120, 220, 90}, {200, 110, 230}};
    // One white texture serves all the eggs, so the tint set on a sprite decides its colour. The
    // reference keeps the texture alive while the sprites are made.
    RefPtr<Texture> white = eggTexture(Color3B::WHITE);
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 9; ++col) {
            Sprite* egg = Sprite::createWithTexture(white.get());
            // Odd rows shift by 17, half the spacing of 34, so the eggs sit in the gaps. Row 1,
            // column 0 lands at (41, 370).
            egg->setPosition(24.0f + col * 34 + (row % 2) * 17, 400.0f - row * 30);
            // Scatters the five colours without random numbers: row 1, column 2 gives 13 % 5 = 3,
            // the green one.
            egg->setColor(colours[(row * 9 + col * 2) % 5]);
            // Angles run from -20 to 19 degrees: row 1, column 2 gives 83 % 40 - 20 = -17.
            egg->setRotation(static_cast<float>((row * 37 + col * 23) % 40) - 20);
            if ((row + col) % 7 == 3) egg->setOpacity(120);
            scene->addChild(egg, 1);
        }
    }
    Sprite* shooter = Sprite::createWithTexture(white.get());
    shooter->setColor({250, 200, 40});
    shooter->setScale(1.3f);
    shooter->setPosition(160, 110);
    scene->addChild(shooter, 3);

    auto* band = new BandNode();
    // Hands over the reference that new created, so the scene's child list is what keeps the node.
    band->autorelease();
    band->setPosition(100, 92);
    scene->addChild(band, 2);

    ProgressTimer* bar = ProgressTimer::create(Sprite::createWithTexture(solidTexture(400, 24, {255, 90, 120, 255})));
    bar->setType(ProgressTimer::Type::BAR);
    // Anchored at the left edge and changing in width only, so 60 percent fills the bar from the
    // left.
    bar->setMidpoint({0, 0.5f});
    bar->setBarChangeRate({1, 0});
    bar->setPercentage(60);
    bar->setPosition(160, 40);
    LayerColor* track = LayerColor::create({0, 0, 0, 140}, 204, 16);
    // Places the 204 × 16 track around the centre of the bar: 58 + 102 = 160 and 32 + 8 = 40.
    track->setPosition(58, 32);
    scene->addChild(track, 4);
    scene->addChild(bar, 5);

    Label* title = Label::createWithTTF("Ovivolley", "fonts/UVNBoQuen.ttf", 30);
    title->setPosition(160, 450);
    title->setTextColor({255, 240, 200, 255});
    scene->addChild(title, 6);
    // The accented text needs glyphs beyond ASCII and is too long for one line, so it also
    // exercises wrapping and centring in the 220 × 60 box.
    Label* notice = Label::createWithTTF("Hệ thống đang bảo trì. Xin bạn vui lòng hãy quay lại sau ít phút.",
                                         "Noteworthy.ttf", 13, {220, 60}, TextHAlignment::CENTER, TextVAlignment::CENTER);
    notice->setPosition(160, 250);
    scene->addChild(notice, 6);
    Label* score = Label::createWithSystemFont("Score 12 340", "Arial", 12);
    // Anchored at its right edge, so the text ends at x = 310 however wide the font makes it.
    score->setAnchorPoint({1, 0.5f});
    score->setPosition(310, 70);
    score->setColor({255, 255, 120});
    scene->addChild(score, 6);
    return scene;
}

}  // namespace engine::testing
