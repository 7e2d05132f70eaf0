#pragma once

#include <functional>
#include <string>

#include "engine/scene/Sprite.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

// A track with a thumb: percent 0 puts the thumb at the track's left end, 100 at its right end.
// While touched, the percent follows the finger's x along the track (rounded to a whole percent,
// clamped to 0..100) and each change raises ON_PERCENTAGE_CHANGED. The filled part shows the
// left part of its picture up to the thumb. The box is the track's; a touch on the thumb where it
// sticks out of the track counts as well.
class Slider : public Widget {
public:
    enum class EventType {
        ON_PERCENTAGE_CHANGED = 0,
        ON_SLIDEBALL_DOWN = 1,
        ON_SLIDEBALL_UP = 2,
        ON_SLIDEBALL_CANCEL = 3
    };
    using EventCallback = std::function<void(Ref* sender, EventType type)>;

    static Slider* create();
    static Slider* create(const std::string& bar, const std::string& ball,
                          TextureResType type = TextureResType::LOCAL);
    bool init() override;

    void loadBarTexture(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadProgressBarTexture(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadSlidBallTextures(const std::string& normal, const std::string& pressed = "",
                              const std::string& disabled = "", TextureResType type = TextureResType::LOCAL);
    void loadSlidBallTextureNormal(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadSlidBallTexturePressed(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadSlidBallTextureDisabled(const std::string& name, TextureResType type = TextureResType::LOCAL);

    // Clamped to 0..100; raises no event.
    void setPercent(int percent);
    int getPercent() const { return _percent; }
    void addEventListener(EventCallback callback) { _eventCallback = std::move(callback); }

    Sprite* getBarRenderer() const { return _bar; }
    Sprite* getProgressBarRenderer() const { return _progress; }
    // The thumb: a node centred on the thumb point holding its three looks.
    Node* getSlidBallRenderer() const { return _ball; }

    bool hitTest(const Vec2& worldPoint) const override;
    std::string getDescription() const override { return "Slider"; }

    Slider() = default;

protected:
    void onPressed(Touch* touch) override;
    void onDragged(Touch* touch) override;
    void onReleasedInside(Touch* touch) override;
    void onPressCancelled(Touch* touch) override;
    void onEnabledChanged() override { updateBallLook(); }
    void onHighlightChanged() override { updateBallLook(); }

private:
    enum BallLook { BALL_NORMAL, BALL_PRESSED, BALL_DISABLED, BALL_LOOKS };
    void loadBall(BallLook look, const std::string& name, TextureResType type);
    int percentAt(const Vec2& worldPoint) const;
    void followFinger(Touch* touch);
    void fire(EventType type);
    void layout();
    void updateProgress();
    void updateBallLook();

    Sprite* _bar = nullptr;  // children of this node
    Sprite* _progress = nullptr;
    Node* _ball = nullptr;
    Sprite* _ballLooks[BALL_LOOKS] = {};  // children of _ball
    bool _ballLoaded[BALL_LOOKS] = {};
    bool _hasProgress = false;
    Rect _progressFullRect;  // the filled picture's whole rect in its texture
    bool _progressRotated = false;
    int _percent = 0;
    EventCallback _eventCallback;
};

}  // namespace engine::ui
