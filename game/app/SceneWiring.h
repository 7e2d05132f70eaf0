#pragma once

// Fills the slots through which lower layers open scenes they do not depend on (the menu from
// the base layer, the pause screen and the result scenes from the play scenes). The application
// calls it once at launch; tests that need real scenes behind the slots call it too.
void wireSceneLinks();
