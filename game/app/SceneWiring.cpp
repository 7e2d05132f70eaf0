#include "game/app/SceneWiring.h"

#include "game/scenes/base/SceneDirectory.h"

void wireSceneLinks() {
    // Each scene folder adds its own line here as it lands.
}
