// The host's stored save text, as loadGameData reads it at start.
#include "fuzz/FuzzSupport.h"
#include "fuzz/HostRecorder.h"
#include "game/app/GlobalConstant.h"
#include "game/protection/SaveData.h"

namespace {

constexpr int kBalanceBefore = 7;  // not INIT_GEM, so that a reset is visible

fuzz::HostRecorder& host() {
    static fuzz::HostRecorder recorder;
    return recorder;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silenceLogs();
    host().install();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string stored = fuzz::textOf(data, size);
    host().clear();
    GlobalConstant::totalGem = kBalanceBefore;
    // The host hands a C string: it ends at the first NUL.
    GameUtils::loadGameData(stored.c_str());

    // Either a reset that saved 10, or a load that saved nothing; never a negative balance.
    const bool reset = !host().saves.empty();
    fuzz::require(host().saves.size() <= 1);
    fuzz::require(GlobalConstant::totalGem >= 0);
    fuzz::require(!reset || GlobalConstant::totalGem == GlobalConstant::INIT_GEM);

    // What a reset saved must load back as the same balance.
    if (reset) {
        const std::string saved = host().saves.front();
        GlobalConstant::totalGem = kBalanceBefore;
        host().clear();
        GameUtils::loadGameData(saved.c_str());
        fuzz::require(host().saves.empty() && GlobalConstant::totalGem == GlobalConstant::INIT_GEM);
    }

    // The cipher gives back any text it enciphered, byte for byte.
    if (!stored.empty()) fuzz::require(GameUtils::blowFishDecrypt(GameUtils::blowFishEncrypt(stored)) == stored);
    return 0;
}
