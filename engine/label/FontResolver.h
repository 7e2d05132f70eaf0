#pragma once

#include <string>

namespace engine {

// The font file for a name the game uses: a file name ("fonts/UVNBoQuen.ttf") or a system font
// name ("Arial"). Known names go through an alias table to installed families with Vietnamese
// glyphs; other file names are looked for through FileUtils, then by family among the installed fonts.
// Anything missing falls back to DejaVu Sans with one log line naming it. "" only when not even
// the fallback is installed.
std::string resolveFontFile(const std::string& name);

}  // namespace engine
