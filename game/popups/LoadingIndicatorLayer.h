#pragma once

#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

// A dimmed screen with a spinning icon that takes every touch until it is removed.
class LoadingIndicatorLayer : public engine::Layer {
public:
    static LoadingIndicatorLayer* create();
    bool init() override;
    void closePopUpMessage();

    engine::Sprite* getIcon() const { return _icon; }
    std::string getDescription() const override { return "LoadingIndicatorLayer"; }

private:
    engine::Sprite* _icon = nullptr;
};
