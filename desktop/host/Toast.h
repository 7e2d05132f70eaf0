#pragma once

#include <string>

namespace desktop {

// A short notice at the bottom of the running scene that goes away by itself after a moment;
// it replaces the notice still shown; nothing when no scene runs.
void showToast(const std::string& text, float seconds = 2.0f);

constexpr const char* kToastName = "DesktopToast";

}  // namespace desktop
