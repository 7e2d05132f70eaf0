/*
 * Shows a modal countdown and reports through one of two callbacks how it ended. init builds the
 * card and starts two timers, one that ends it through finish and one that refreshes the text
 * through tick. finish and cleanup share _done, so whichever comes first decides the outcome.
 */
#include "desktop/host/SponsorCard.h"

#include <cmath>

#include "desktop/host/Overlay.h"
#include "engine/action/Actions.h"
#include "engine/label/Label.h"

namespace desktop {
namespace {

const engine::Color4B kCardColour{36, 52, 88, 255};

}  // namespace

SponsorCard* SponsorCard::create(float seconds, std::function<void()> onWatched,
                                 std::function<void()> onAbandoned) {
    return engine::createAutoreleased<SponsorCard>(seconds, std::move(onWatched), std::move(onAbandoned));
}

bool SponsorCard::init(float seconds, std::function<void()> onWatched, std::function<void()> onAbandoned) {
    if (!Layer::init()) return false;
    setName(kName);
    _onWatched = std::move(onWatched);
    _onAbandoned = std::move(onAbandoned);
    // Rounded up so that a part of a second still counts: 2.5 seconds shows 3, 2, 1 and ends half
    // a second into the 1.
    _secondsLeft = std::max(1, static_cast<int>(std::ceil(seconds)));

    engine::LayerColor* shade = overlay::createModalShade({0, 0, 0, 230}, nullptr);
    if (!shade) return false;
    addChild(shade);
    const engine::Size size = overlay::visibleSize();
    // The card and labels are children of the shade, so the centre is converted to the shade's
    // coordinates.
    const engine::Vec2 centre = overlay::visibleCentre() - shade->getPosition();
    engine::LayerColor* card = engine::LayerColor::create(kCardColour, size.width * 0.8f, size.height * 0.4f);
    if (!card) return false;
    card->setPosition(centre.x - size.width * 0.4f, centre.y - size.height * 0.2f);
    shade->addChild(card);

    if (auto* title = overlay::createLabel("A word from our sponsor", 18, {centre.x, centre.y + 40}))
        shade->addChild(title);
    if (auto* text = overlay::createLabel("Thanks for playing Ovivolley!", 14, centre)) shade->addChild(text);
    _countdown = overlay::createLabel("", 14, {centre.x, centre.y - 40});
    if (_countdown) shade->addChild(_countdown);
    // Shows the full number at once and lowers _secondsLeft. The repeat count below relies on
    // this: for 5 seconds it is 4 further ticks, showing 4 to 1.
    tick();

    runAction(engine::Sequence::create(engine::DelayTime::create(seconds),
                                       engine::CallFunc::create([this] { finish(); })));
    runAction(engine::Repeat::create(engine::Sequence::create(engine::DelayTime::create(1.0f),
                                                              engine::CallFunc::create([this] { tick(); })),
                                     static_cast<unsigned>(_secondsLeft)));
    return true;
}

void SponsorCard::tick() {
    if (_countdown)
        _countdown->setString("Your reward in " + std::to_string(std::max(_secondsLeft, 0)) + " s");
    --_secondsLeft;
}

void SponsorCard::finish() {
    if (_done) return;
    // Set before the removal, so that a cleanup it triggers does not report the card as abandoned.
    // The callback is moved to a local and runs last, when the card has already left its parent.
    _done = true;
    auto watched = std::move(_onWatched);
    engine::RefPtr<SponsorCard> keep(this);  // removal must not end us while this runs
    removeFromParent();
    if (watched) watched();
}

// Reached with _done still false when the card is taken down before its time, which is what counts
// as abandoned.
void SponsorCard::cleanup() {
    if (!_done) {
        _done = true;
        if (_onAbandoned) _onAbandoned();
    }
    Layer::cleanup();
}

}  // namespace desktop
