#pragma once

#include "engine/core/Geometry.h"

// Holder of the design size and the interface texts. The one instance exists only because
// callers reach the texts through it; it keeps no state the game uses and is never destroyed.
class GameManager {
public:
    static GameManager* sharedGameManager();

    // The scenes lay out in this field; the launch geometry scales and shifts it onto the screen.
    static constexpr engine::Size designResolutionSize{320, 480};

    static constexpr const char* FILE_FONT_NAME = "fonts/UVNBoQuen.ttf";
    static constexpr const char* STR_CLASSIC = "CLASSIC";
    static constexpr const char* STR_TIME_TRIAL = "TIME TRIAL";
    static constexpr const char* STR_CLASSIC_MODE = "CLASSIC MODE";
    static constexpr const char* STR_TIME_TRIAL_MODE = "TIME TRIAL MODE";
    static constexpr const char* STR_PUZZLE_MODE = "PUZZLE MODE";
    static constexpr const char* STR_BATTLE_MODE = "BATTLE MODE";
    static constexpr const char* STR_EASY = "EASY";
    static constexpr const char* STR_NORMAL = "NORMAL";
    static constexpr const char* STR_HARD = "HARD";
    static constexpr const char* STR_EASY_DESCRIPTION =
        "Start here with the basic difficulty setting for the game";
    static constexpr const char* STR_NORMAL_DESCRIPTION =
        "When you know what you're doing, try this!It's tougher, but you'll score more points!";
    static constexpr const char* STR_HARD_DESCRIPTION =
        "Only for hardcore Shooter! Extremely difficult, but you'll rack up the most points...If you surive";
    static constexpr const char* STR_PLAY_GAME = "PLAY GAME";
    static constexpr const char* STR_MENU = "MENU";
    static constexpr const char* STR_RESUME = "RESUME";
    static constexpr const char* STR_SOUND_FX = "SOUND FX";
    static constexpr const char* STR_BACKGROUND_BRIGHTNESS = "BACKGROUND BRIGHTNESS";
    // The store page's address: a build-time setting (OVIVOLLEY_STORE_PAGE_URL).
    static const char* const STR_SHARE_FACEBOOK_LINK;

private:
    GameManager() = default;

    static GameManager* m_mySingleton;
};
