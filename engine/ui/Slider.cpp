/*
 * Keeps a percent between 0 and 100 and derives the thumb position and the filled part from it.
 * Every change of percent goes through setPercent and layout; a touch turns the finger's x into a
 * percent first and raises an event only if the value differs. The thumb is a plain node with
 * three sprites inside, of which updateBallLook shows one at most. Loading the bar picture sets
 * the widget's size, on which the positions, the fill scale and the touch conversion depend.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/event/Touch.h"
#include "engine/ui/WidgetPicture.h"

namespace engine::ui {

Slider* Slider::create() {
    return createAutoreleased<Slider>();
}

Slider* Slider::create(const std::string& bar, const std::string& ball, TextureResType type) {
    Slider* slider = create();
    if (!slider) return nullptr;
    slider->loadBarTexture(bar, type);
    slider->loadSlidBallTextures(ball, "", "", type);
    return slider;
}

bool Slider::init() {
    if (!Widget::init()) return false;
    _bar = addPictureSprite(*this, -3);
    _progress = addPictureSprite(*this, -2);
    // Anchored at the middle of its left edge, so the fill grows to the right from the track's
    // start.
    _progress->setAnchorPoint({0, 0.5f});
    _ball = Node::create();
    _ball->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    addChild(_ball, -1);
    for (Sprite*& look : _ballLooks) look = addPictureSprite(*_ball, 0);
    setTouchEnabled(true);
    return true;
}

void Slider::loadBarTexture(const std::string& name, TextureResType type) {
    // An empty name or a failed load returns here, before visibility, size or layout is touched.
    if (name.empty() || !loadPicture(*_bar, name, type)) return;
    _bar->setVisible(true);
    setContentSize(_bar->getContentSize());
    layout();
}

void Slider::loadProgressBarTexture(const std::string& name, TextureResType type) {
    if (name.empty() || !loadPicture(*_progress, name, type)) return;
    _hasProgress = true;
    // The whole rect is remembered because updateProgress replaces the sprite's rect with a cut
    // one; each later cut must start from the full picture.
    _progressFullRect = _progress->getTextureRect();
    _progressRotated = _progress->isTextureRectRotated();
    _progress->setVisible(true);
    layout();
}

void Slider::loadSlidBallTextures(const std::string& normal, const std::string& pressed,
                                  const std::string& disabled, TextureResType type) {
    loadSlidBallTextureNormal(normal, type);
    loadSlidBallTexturePressed(pressed, type);
    loadSlidBallTextureDisabled(disabled, type);
}

void Slider::loadSlidBallTextureNormal(const std::string& name, TextureResType type) {
    loadBall(BALL_NORMAL, name, type);
}
void Slider::loadSlidBallTexturePressed(const std::string& name, TextureResType type) {
    loadBall(BALL_PRESSED, name, type);
}
void Slider::loadSlidBallTextureDisabled(const std::string& name, TextureResType type) {
    loadBall(BALL_DISABLED, name, type);
}

void Slider::loadBall(BallLook look, const std::string& name, TextureResType type) {
    if (name.empty() || !loadPicture(*_ballLooks[look], name, type)) return;
    _ballLoaded[look] = true;
    // The normal look alone sizes the thumb node. The other looks are centred on it, so a larger
    // pressed picture spreads evenly around the same point.
    if (look == BALL_NORMAL) _ball->setContentSize(_ballLooks[BALL_NORMAL]->getContentSize());
    const Vec2 centre{_ball->getContentSize().width / 2, _ball->getContentSize().height / 2};
    for (Sprite* sprite : _ballLooks) sprite->setPosition(centre);
    updateBallLook();
}

void Slider::setPercent(int percent) {
    _percent = std::clamp(percent, 0, 100);
    layout();
}

void Slider::layout() {
    const Size& size = getContentSize();
    _bar->setPosition(size.width / 2, size.height / 2);
    _progress->setPosition(0, size.height / 2);
    // On a track 200 wide, 25 percent puts the thumb's centre at x = 50.
    _ball->setPosition(size.width * static_cast<float>(_percent) / 100, size.height / 2);
    updateProgress();
}

// The filled picture is cut, not squeezed: the first `percent` of it shows, stretched to the track.
void Slider::updateProgress() {
    if (!_hasProgress) return;
    const Size full = _progressFullRect.size;
    // A picture 80 wide at 25 percent shows its first 20 units. On a track 200 wide the scale is
    // 200 / 80 = 2.5, so they cover 50 units and end at the thumb's centre.
    const float shown = full.width * static_cast<float>(_percent) / 100;
    _progress->setTextureRect(Rect{_progressFullRect.origin, Size{shown, full.height}}, _progressRotated,
                              Size{shown, full.height});
    const Size& box = getContentSize();
    // An empty picture or box would give a division by zero or a zero scale, so the scale stays 1.
    const bool fits = full.width > 0 && full.height > 0 && box.width > 0 && box.height > 0;
    _progress->setScale(fits ? box.width / full.width : 1, fits ? box.height / full.height : 1);
}

void Slider::updateBallLook() {
    // Disabled wins over pressed, and either one needs its picture loaded; otherwise the normal
    // look stays.
    const bool disabled = !isEnabled() && _ballLoaded[BALL_DISABLED];
    const bool pressed = !disabled && isHighlighted() && _ballLoaded[BALL_PRESSED];
    _ballLooks[BALL_NORMAL]->setVisible(_ballLoaded[BALL_NORMAL] && !disabled && !pressed);
    _ballLooks[BALL_PRESSED]->setVisible(pressed);
    _ballLooks[BALL_DISABLED]->setVisible(disabled);
}

bool Slider::hitTest(const Vec2& worldPoint) const {
    if (Widget::hitTest(worldPoint)) return true;
    // The base test can fail for a hidden slider as well as for a point outside, so visibility is
    // checked before the thumb gets its chance.
    if (!isVisibleInTree()) return false;
    const Size& ball = _ball->getContentSize();
    return _ball->getNodeToWorldTransform()
        .apply(Rect{0, 0, ball.width, ball.height})
        .containsPoint(worldPoint);
}

int Slider::percentAt(const Vec2& worldPoint) const {
    const float width = getContentSize().width;
    // Without a width there is no ratio to take, so the percent stays as it is.
    if (width <= 0) return _percent;
    const float x = convertToNodeSpace(worldPoint).x;
    // On a track 200 wide, x = 51 is 25.5 percent and rounds to 26. A finger beyond either end
    // gives 0 or 100.
    return std::clamp(static_cast<int>(std::lround(x / width * 100)), 0, 100);
}

void Slider::followFinger(Touch* touch) {
    const int percent = percentAt(touch->getLocation());
    // Movement within the same whole percent raises no event.
    if (percent == _percent) return;
    setPercent(percent);
    fire(EventType::ON_PERCENTAGE_CHANGED);
}

void Slider::fire(EventType type) {
    if (!_eventCallback) return;
    // The listener may release the slider or replace itself, so both the slider and the callback
    // are held during the call.
    RefPtr<Slider> keepAlive(this);
    auto callback = _eventCallback;
    callback(this, type);
}

void Slider::onPressed(Touch* touch) {
    Widget::onPressed(touch);
    // The down event comes before the percentage change that the same touch may cause.
    fire(EventType::ON_SLIDEBALL_DOWN);
    followFinger(touch);
}

void Slider::onDragged(Touch* touch) {
    Widget::onDragged(touch);
    followFinger(touch);
}

void Slider::onReleasedInside(Touch* touch) {
    Widget::onReleasedInside(touch);
    fire(EventType::ON_SLIDEBALL_UP);
}

void Slider::onPressCancelled(Touch* touch) {
    Widget::onPressCancelled(touch);
    fire(EventType::ON_SLIDEBALL_CANCEL);
}

}  // namespace engine::ui
