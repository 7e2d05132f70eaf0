/*
 * Holds colours as bytes or as float fractions and converts between the two, with 255 standing for
 * 1.0. A default-made colour is white, and opaque where it has an alpha. Going from bytes to
 * fractions takes an explicit constructor, and going back takes a call to `toColor4B`.
 */
#pragma once

#include <cstdint>

namespace engine {

struct Color3B {
    uint8_t r = 255, g = 255, b = 255;
    constexpr Color3B() = default;
    constexpr Color3B(uint8_t red, uint8_t green, uint8_t blue) : r(red), g(green), b(blue) {}
    constexpr bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }
    constexpr bool operator!=(const Color3B& o) const { return !(*this == o); }

    // Only declared here, because the type is still incomplete inside its own body; the values
    // follow the struct.
    static const Color3B WHITE, BLACK, GRAY, RED, GREEN, BLUE, YELLOW;
};
inline constexpr Color3B Color3B::WHITE{255, 255, 255};
inline constexpr Color3B Color3B::BLACK{0, 0, 0};
inline constexpr Color3B Color3B::GRAY{166, 166, 166};
inline constexpr Color3B Color3B::RED{255, 0, 0};
inline constexpr Color3B Color3B::GREEN{0, 255, 0};
inline constexpr Color3B Color3B::BLUE{0, 0, 255};
inline constexpr Color3B Color3B::YELLOW{255, 255, 0};

struct Color4B {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr Color4B() = default;
    constexpr Color4B(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha) : r(red), g(green), b(blue), a(alpha) {}
    constexpr Color4B(const Color3B& c, uint8_t alpha) : r(c.r), g(c.g), b(c.b), a(alpha) {}
    constexpr bool operator==(const Color4B& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    constexpr bool operator!=(const Color4B& o) const { return !(*this == o); }

    static const Color4B WHITE, BLACK;
};
inline constexpr Color4B Color4B::WHITE{255, 255, 255, 255};
inline constexpr Color4B Color4B::BLACK{0, 0, 0, 255};

// Colour as fractions 0..1.
struct Color4F {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color4F() = default;
    constexpr Color4F(float red, float green, float blue, float alpha) : r(red), g(green), b(blue), a(alpha) {}
    // The float divisor matters: 128 / 255.f is about 0.502, where whole-number division would
    // give 0.
    constexpr explicit Color4F(const Color4B& c) : r(c.r / 255.f), g(c.g / 255.f), b(c.b / 255.f), a(c.a / 255.f) {}
    // Here `alpha` is already a fraction, so it is not divided.
    constexpr explicit Color4F(const Color3B& c, float alpha = 1) : r(c.r / 255.f), g(c.g / 255.f), b(c.b / 255.f), a(alpha) {}
    // Compares floats exactly, so colours reached by different arithmetic can differ in the last
    // bit.
    constexpr bool operator==(const Color4F& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    constexpr bool operator!=(const Color4F& o) const { return !(*this == o); }

    Color4B toColor4B() const;

    static const Color4F WHITE, BLACK;
};
inline constexpr Color4F Color4F::WHITE{1, 1, 1, 1};
inline constexpr Color4F Color4F::BLACK{0, 0, 0, 1};

// Out-of-range parts are clamped before the cast, since converting a float that does not fit a
// uint8_t is undefined: 1.2 gives 255 and -0.1 gives 0.
inline Color4B Color4F::toColor4B() const {
    auto byte = [](float f) -> uint8_t {
        if (f <= 0) return 0;
        if (f >= 1) return 255;
        // Adding a half rounds to the nearest byte instead of cutting off: 0.5 becomes 127.5 + 0.5
        // = 128.
        return static_cast<uint8_t>(f * 255.f + 0.5f);
    };
    return {byte(r), byte(g), byte(b), byte(a)};
}

}  // namespace engine
