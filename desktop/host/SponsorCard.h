#pragma once

#include <functional>

#include "engine/scene/Layer.h"

namespace engine {
class Label;
}

namespace desktop {

// The desktop's stand-in for a rewarded video: a modal card with a countdown. When the time is up
// it removes itself and calls `onWatched`; when it leaves early (its scene was replaced) it calls
// `onAbandoned` instead. Exactly one of the two runs, once.
class SponsorCard : public engine::Layer {
public:
    static constexpr const char* kName = "DesktopSponsorCard";

    static SponsorCard* create(float seconds, std::function<void()> onWatched,
                               std::function<void()> onAbandoned);
    using engine::Layer::init;
    bool init(float seconds, std::function<void()> onWatched, std::function<void()> onAbandoned);
    void cleanup() override;
    std::string getDescription() const override { return "SponsorCard"; }

private:
    void tick();
    void finish();

    std::function<void()> _onWatched;
    std::function<void()> _onAbandoned;
    engine::Label* _countdown = nullptr;
    int _secondsLeft = 0;
    bool _done = false;
};

}  // namespace desktop
