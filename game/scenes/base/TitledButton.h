#pragma once

namespace engine::ui {
class Button;
}

// The one look of every button with a title: the game's font at 24 in brick red, the title a
// little above the middle of the picture.
engine::ui::Button* createTitledButton(const char* picture, const char* title);
