#pragma once

namespace engine {
class Node;
class ProgressTimer;
}  // namespace engine

// The splash picture with its empty progress bar, on `layer`: the loading scene's screen, and
// the screen of a scene that waits for its files (only the splash's own pictures are sure to be
// there). Gives the bar.
engine::ProgressTimer* addSplashWithBar(engine::Node* layer);
