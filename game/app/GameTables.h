#pragma once

#include "game/app/GameEnums.h"
#include "game/app/GameManager.h"

// Fixed tables filled before the first scene. All constant expressions, so no scene can see
// them half-initialised whatever the order of static initialisation.

// Web-service paths whose failures are kept from the player.
inline constexpr const char* LIST_MUTE_API[] = {"/checkDailyBonus", "/updateRemoteToken"};

// Titles of the mode-choice screen, indexed by GAME_MODE.
inline constexpr const char* listTitleGameMode[] = {
    GameManager::STR_CLASSIC_MODE,
    GameManager::STR_TIME_TRIAL_MODE,
    GameManager::STR_PUZZLE_MODE,
    GameManager::STR_BATTLE_MODE,
};

struct DifficultyInfo {
    const char* picture;
    const char* title;
    const char* description;
};

// Easy, Normal, Hard: row skill - 1.
inline constexpr DifficultyInfo listDifficultyInfo[] = {
    {"mode_easy.png", GameManager::STR_EASY, GameManager::STR_EASY_DESCRIPTION},
    {"mode_normal.png", GameManager::STR_NORMAL, GameManager::STR_NORMAL_DESCRIPTION},
    {"mode_hard.png", GameManager::STR_HARD, GameManager::STR_HARD_DESCRIPTION},
};
