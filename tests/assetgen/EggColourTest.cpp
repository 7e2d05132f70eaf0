// The seventeen egg colours are far apart, in the palette and in the drawn frames.

#include "EggPalette.h"
#include "ResourceFiles.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <set>

namespace fs = std::filesystem;
using namespace assetgen_test;

namespace {

using Lab = std::array<double, 3>;

Lab toLab(double r, double g, double b) {
    auto lin = [](double v) { return v > 0.04045 ? std::pow((v + 0.055) / 1.055, 2.4) : v / 12.92; };
    double R = lin(r), G = lin(g), B = lin(b);
    double X = (0.4124 * R + 0.3576 * G + 0.1805 * B) / 0.95047;
    double Y = 0.2126 * R + 0.7152 * G + 0.0722 * B;
    double Z = (0.0193 * R + 0.1192 * G + 0.9505 * B) / 1.08883;
    auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0; };
    return {116 * f(Y) - 16, 500 * (f(X) - f(Y)), 200 * (f(Y) - f(Z))};
}

double deltaE(const Lab& a, const Lab& b) {
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

// The mean colour of the opaque pixels of a frame.
Lab meanColour(const Pixels& p, const SheetFrame& f) {
    double r = 0, g = 0, b = 0, n = 0;
    for (int y = f.y; y < f.y + f.height; ++y)
        for (int x = f.x; x < f.x + f.width; ++x) {
            const unsigned char* px = p.at(x, y);
            if (px[3] < 250) continue;
            r += px[0];
            g += px[1];
            b += px[2];
            n += 1;
        }
    return toLab(r / n / 255, g / n / 255, b / n / 255);
}

}  // namespace

TEST(EggColours, PaletteColoursDifferPairwiseByAtLeast20) {
    const auto& colours = assetgen::eggColours();
    for (size_t i = 0; i < colours.size(); ++i)
        for (size_t j = i + 1; j < colours.size(); ++j) {
            Lab a = toLab(colours[i].base.r, colours[i].base.g, colours[i].base.b);
            Lab b = toLab(colours[j].base.r, colours[j].base.g, colours[j].base.b);
            EXPECT_GE(deltaE(a, b), 20.0) << colours[i].name << " vs " << colours[j].name;
        }
}

TEST(EggColours, EachColourHasItsOwnPattern) {
    std::set<assetgen::EggPattern> patterns;
    for (const auto& c : assetgen::eggColours()) patterns.insert(c.pattern);
    EXPECT_EQ(patterns.size(), assetgen::eggColours().size());
}

// Shading and patterns shift a drawn egg's average, so the bar is lower than the palette's; a frame
// drawn in the wrong colour, or twice the same, falls well below it.
TEST(EggColours, DrawnEggFramesStayDistinct) {
    const fs::path dir = fs::path(resourcesDir()) / "texture";
    Sheet sheet;
    ASSERT_TRUE(loadSheet((dir / "eggs.plist").string(), sheet, nullptr));
    auto pixels = loadPng((dir / "eggs.png").string());
    ASSERT_TRUE(pixels);
    std::vector<Lab> means;
    for (int i = 1; i <= 17; ++i) means.push_back(meanColour(*pixels, sheet.frames.at("egg" + std::to_string(i) + ".png")));
    for (size_t i = 0; i < means.size(); ++i)
        for (size_t j = i + 1; j < means.size(); ++j)
            EXPECT_GE(deltaE(means[i], means[j]), 10.0) << "egg" << i + 1 << " vs egg" << j + 1;
}
