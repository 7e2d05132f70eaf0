#include "web/host/BrowserAccount.h"

#include <emscripten.h>
#include <json/json.h>

#include "desktop/host/HostAnswers.h"
#include "desktop/host/Leaderboard.h"
#include "engine/bridge/RegistryHostBackend.h"
#include "engine/core/Log.h"
#include "game/host/NativeHelper.h"
#include "game/scenes/base/GameEventId.h"

namespace web {
namespace {

// The page tells the game through ovivolley_signed_in() once the service has signed it in.
// clang-format off
EM_JS(void, pageLogIn, (), {
    if (Module["player"]) Module["player"].logIn();
});
// clang-format on

// clang-format off
EM_JS(void, pageShowBoards, (int board, const char* localRecords), {
    if (Module["boards"]) Module["boards"].show(board, JSON.parse(UTF8ToString(localRecords)));
});
// clang-format on

}  // namespace

BrowserAccount::BrowserAccount(std::string leaderboardPath) : _leaderboardPath(std::move(leaderboardPath)) {}

void BrowserAccount::replaceIn(engine::RegistryHostBackend& backend) {
    backend.registerMethod(NativeHelper::HOST_CLASS, "logInToGamePlayServices", "()V",
                           [this](const std::vector<engine::HostValue>&) -> engine::HostValue {
                               logIn();
                               return {};
                           });
    backend.registerMethod(NativeHelper::HOST_CLASS, "showLeaderBoard", "(I)V",
                           [this](const std::vector<engine::HostValue>& args) -> engine::HostValue {
                               showBoards(std::get<int32_t>(args[0]));
                               return {};
                           });
}

void BrowserAccount::logIn() {
    pageLogIn();
}

std::string BrowserAccount::localRecords() const {
    // Read afresh: the desktop host's own copy has every score submitted so far.
    const desktop::Leaderboard leaderboard(_leaderboardPath);
    Json::Value boards(Json::arrayValue);
    for (int board = 0; desktop::Leaderboard::isKnownBoard(board); ++board) {
        Json::Value entries(Json::arrayValue);
        for (const desktop::Leaderboard::Entry& entry : leaderboard.best(board, kShownRecords))
            entries.append(desktop::Leaderboard::formatScore(board, entry.score));
        Json::Value shown(Json::objectValue);
        shown["title"] = desktop::Leaderboard::titleOf(board);
        shown["entries"] = entries;
        boards.append(shown);
    }
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "";
    return Json::writeString(writer, boards);
}

void BrowserAccount::showBoards(int board) {
    if (!desktop::Leaderboard::isKnownBoard(board)) {
        engine::log("web: there is no leaderboard %d", board);
        return;
    }
    pageShowBoards(board, localRecords().c_str());
}

}  // namespace web

extern "C" {

// The page signed the player in with the service: the game hides its Log In button.
EMSCRIPTEN_KEEPALIVE void ovivolley_signed_in() {
    desktop::raiseHostEvent({SUCCESS_AUTHENTICATE_PLAYER, std::nullopt});
}

}  // extern "C"
