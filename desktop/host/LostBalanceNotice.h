#pragma once

namespace desktop {

// Tells the player that their saved gem balance was damaged and starts again, and that nothing
// else is lost. The save is read while the loading scene runs, which gives way to the menu a
// few seconds later, so the notice waits until the next scene is in place (or a while, when
// none comes) to be seen.
class LostBalanceNotice {
public:
    ~LostBalanceNotice();

    void tell();
    bool isWaiting() const;

    static constexpr const char* kText =
        "Your saved gems were damaged and start again.\nRecords and settings are kept.";
    static constexpr float kLongestWait = 10.0f;  // seconds without a new scene before it shows anyway
    static constexpr float kShownSeconds = 4.0f;  // twice a passing notice's: it is news to read

private:
    void showWhenSettled(float dt);

    const void* _sceneWhenFound = nullptr;
    float _waited = 0;
};

}  // namespace desktop
