#pragma once

// The resource parts the scenes wait for, as the platform names them: the menu's files (the
// menu and its pop-ups) and the play scenes' (play, pause, guides, results, their sprite sheets).
// The splash's own part is always present by the time the game runs.
namespace SceneParts {
inline constexpr const char* MENU = "menu";
inline constexpr const char* PLAY = "play";
}  // namespace SceneParts
