#pragma once

namespace engine {
class Label;
}

// Texts stand at fixed places on their panels; a text too wide for its room (a wide font, a
// longer translation) is drawn smaller rather than across its neighbour or the panel's edge.
void shrinkToWidth(engine::Label* label, float width);
// The same for a room of both sizes: the text keeps its proportions and is scaled down until
// it fits the width and the height; a text that fits stays as it is.
void shrinkToFit(engine::Label* label, float width, float height);
