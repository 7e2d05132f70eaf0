#pragma once

#include <string>

#include "engine/ui/Widget.h"

namespace engine {
class DrawNode;
class Label;
}  // namespace engine

namespace engine::ui {

// What stands in for media that the desktop cannot play: a dark box with a border, as big as
// the widget, and a caption in the middle naming the source.
class MediaPlaceholder : public Widget {
public:
    bool init() override;
    void setContentSize(const Size& size) override;
    const std::string& getCaption() const;

protected:
    void setCaption(const std::string& caption);

private:
    void redrawFrame();

    DrawNode* _frame = nullptr;  // children of this node
    Label* _caption = nullptr;
};

}  // namespace engine::ui
