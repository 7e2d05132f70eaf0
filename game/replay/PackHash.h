#pragma once

#include <string>

namespace replay {

// The SHA-256 that names the resource pack's geometry: what the rules measure of the pictures.
// It covers, in the order of their paths under `resourceRoot`, each picture's path and pixel
// size (a PNG's header; other picture files whole) and each sprite sheet (.plist) whole. Sounds,
// fonts and colours are left out: they change nothing in play. Empty when nothing is found.
std::string packHash(const std::string& resourceRoot);

}  // namespace replay
