#pragma once

#include "engine/action/Action.h"
#include "engine/core/Color.h"

namespace engine {

// Changes the node's colour to `color`, reached exactly at the end.
class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, const Color3B& color);
    static TintTo* create(float duration, uint8_t red, uint8_t green, uint8_t blue) {
        return create(duration, Color3B{red, green, blue});
    }

    void startWithTarget(Node* target) override;
    void update(float progress) override;

    TintTo* clone() const override;

protected:
    TintTo() = default;

private:
    Color3B _from;
    Color3B _to;
};

}  // namespace engine
