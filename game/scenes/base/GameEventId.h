#pragma once

// The numbered events the host raises; ids missing here are logged and ignored.
enum GAME_EVENT_ID {
    RECEIVED_GAME_DATA = 1,
    RECEIVED_PROMOTION_APPS = 4,
    RECEIVED_GAME_SETTINGS = 5,
    SUCCESS_LOAD_IMAGE = 6,
    FAIL_LOAD_IMAGE = 7,
    READY_SHOW_INTERSTITIAL = 8,
    NOT_READY_SHOW_INTERSTITIAL = 9,
    RECEIVED_REWARD_WATCH_VIDEO = 10,
    CLOSE_REWARD_WATCH_VIDEO = 11,
    FAIL_TO_SHOW_WATCH_VIDEO = 12,
    RECEIVED_REMOTE_TOKEN = 17,
    SUCCESS_AUTHENTICATE_PLAYER = 18,
    RECEIVED_PUSH_NOTIFICATION = 200,
};

// The user data of a "GLOBAL_GAME_EVENT": the id and the payload text (or null).
struct GameEventData {
    int id;
    const char* payload;
};

inline constexpr const char* GLOBAL_GAME_EVENT = "GLOBAL_GAME_EVENT";
