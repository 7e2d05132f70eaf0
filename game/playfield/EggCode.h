#pragma once

namespace engine {
class Node;
class Sprite;
}  // namespace engine

// How an egg sprite says what it is. Its colour code, −(colour + 10), is the z-order of its first
// child, the dynamite marker (whose tag is the dynamite level); a bomb has no marker and a
// reserved opacity.
namespace eggcode {

constexpr int COLOR_COUNT_MAX = 17;
constexpr int NO_COLOR = -30;
constexpr int BOMB_OPACITY = 254;

// The code of a colour 1 … 17.
constexpr int codeOfColor(int color) { return -(color + 10); }
// Colour 1 … 17 of a code −11 … −27, else 0.
constexpr int colorOfCode(int code) { return code <= -11 && code >= -27 ? -code - 10 : 0; }
// The index 0 … 16 of a code's colour list, or −1 for a code without colour.
constexpr int colorSlot(int code) { return colorOfCode(code) == 0 ? -1 : -11 - code; }

}  // namespace eggcode

// An egg's colour code, or `eggcode::NO_COLOR` when it has no marker (a bomb).
int eggColorCode(const engine::Node* egg);
using eggcode::colorOfCode;
bool isBomb(const engine::Node* node);
// The dynamite marker, or null.
engine::Sprite* dynamiteMarker(const engine::Node* egg);
