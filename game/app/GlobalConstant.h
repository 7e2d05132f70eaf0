#pragma once

#include <ctime>
#include <string>

#include "engine/core/Geometry.h"
#include "game/app/GameEnums.h"

// Process-wide game state and the small functions of the game's vocabulary. Everything here is
// read and written on the engine's main thread only.
namespace GlobalConstant {

inline constexpr engine::Size gameSize{320, 480};

// Scale and y position of every scene's root layer, set by the launch geometry.
inline float ABSOLUTE_CONTENT_SCALE = 1.0f;
inline float layerAdjustPosY = 0.0f;

inline bool isSoundOn = true;
inline float backgroundBrightness = 100.0f;  // percent

// The gem balance: 0 until the save text is loaded.
inline int totalGem = 0;
inline constexpr int INIT_GEM = 10;

inline time_t lastCheckDailyBonus = 0;
inline constexpr int SCHEDULE_CHECK_DAILY_BONUS = 900;  // seconds
inline time_t lastSuccessGetRemoteConfig = 0;
inline constexpr int SCHEDULE_RELOAD_REMOTE_CONFIG = 43200;  // seconds

inline int waitForShowInterstitialAdsCounter = 0;
inline bool isAuthenticatePlayer = false;

// Points of one scoring shot of the Classic mode.
int scoreCounting(int count, ComboTypes combo, BabyKinds baby, BonusKinds bonus, GameSkills skill);

std::string getGameModeName(GAME_MODE mode);
std::string getSkillName(GameSkills skill);
// The printf-style pattern with two texts: the mode's name, then the skill's.
std::string getEventName(const char* pattern, GAME_MODE mode, GameSkills skill);

// Gems paid for hitting the Whirley.
int getDimorphodonGem(GameSkills skill);

// True for the web-service paths whose errors the player does not see (exact comparison).
bool checkIsMuteApi(const char* path);

}  // namespace GlobalConstant
