#pragma once

// The game's vocabulary. The numbers are stored in settings, passed between scenes and used in
// arithmetic (combo kinds multiply scores), so every enumerator keeps its explicit value.

enum GAME_MODE {
    MODE_ENDLESS = 0,  // the Classic mode
    MODE_TIME_TRIAL = 1,
    MODE_PUZZLE = 2,  // a title only; no scene plays it
    MODE_BATTLE = 3,  // a title only
};

// Wherever the game chooses by difficulty, a value other than 1 and 2 behaves as Hard.
enum GameSkills {
    SKILL_EASY = 1,
    SKILL_NORMAL = 2,
    SKILL_HARD = 3,
};

// The number of consecutive scoring shots; it multiplies the score of a shot.
enum ComboTypes {
    COMBO_NONE = 1,
    COMBO_CHAIN2 = 2,
    COMBO_COMBO = 3,
    COMBO_SUPER = 4,
    COMBO_CAMBRIAN = 5,
    COMBO_TRIASSIC = 6,
    COMBO_JURASSIC = 7,
    COMBO_CRETACEOUS = 8,
    COMBO_DYNOMITE = 9,
};

enum BabyKinds {
    BABY_NONE = 0,
    BABY_1 = 1,
    BABY_2 = 2,
    BABY_3 = 3,
};

// 1 is not used: the kind is the score multiplier.
enum BonusKinds {
    BONUS_NONE = 0,
    BONUS_SCORE_X2 = 2,
    BONUS_SCORE_X3 = 3,
    BONUS_SCORE_X4 = 4,
};

enum SOUND_EFFECT {
    SE_BOMB = 0,
    SE_BREAK_EGG = 1,
    SE_INCHYPOP = 2,
    SE_RUBBER_SHOT = 3,
    SE_BIRD_HIT = 4,
    SE_EGG_HIT = 5,
    SE_GAME_OVER = 6,
    SE_MAMA = 7,
    SE_WARNING = 8,
    SE_WHIRLEY_HIT = 9,
    SE_WHIRLEY_SIREN = 10,
    SE_COMBO = 11,
    SE_SUPER_COMBO = 12,
    SE_CAMBRIAN_COMBO = 13,
    SE_TRIASSIC_COMBO = 14,
    SE_JURASSIC_COMBO = 15,
    SE_CRETACEOUS_COMBO = 16,
    SE_DYNAMITE_COMBO = 17,
    SE_WHIRLEYS_COMING = 18,
    SE_SILENT = 19,
    SE_CLICK = 20,
    SE_SELECT = 21,
    SE_BONUS = 22,
    SE_POPUP_CLOSE = 23,
    SE_POPUP_OPEN = 24,
    SE_PUSH1 = 25,
    SE_PUSH2 = 26,
};
