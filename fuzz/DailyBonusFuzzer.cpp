// The data of a successful daily-bonus answer, as the base layer credits it.
#include <climits>

#include "fuzz/LayerHarness.h"
#include "game/app/GlobalConstant.h"
#include "game/protection/SaveData.h"

namespace {

fuzz::LayerHarness& harness() {
    static fuzz::LayerHarness instance;
    return instance;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    harness().open();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::HarnessLayer& layer = *harness().layer;
    // A player who has saved up: a grant on top must neither wrap round nor be lost.
    const int before = INT_MAX - 1000;
    GlobalConstant::totalGem = before;
    GlobalConstant::lastCheckDailyBonus = 0;
    layer.onSuccessGetDailyBonus(fuzz::textOf(data, size));

    fuzz::require(GlobalConstant::lastCheckDailyBonus != 0);  // stamped whatever the data holds
    fuzz::require(GlobalConstant::totalGem >= before);
    const bool granted = GlobalConstant::totalGem != before;
    fuzz::require(layer.popUps == (granted ? 1 : 0));
    fuzz::require(harness().host.saves.size() == (granted ? 1u : 0u));
    if (granted) {
        // What was saved is what the balance now is.
        const int now = GlobalConstant::totalGem;
        GlobalConstant::totalGem = -1;
        GameUtils::loadGameData(harness().host.saves.front().c_str());
        fuzz::require(GlobalConstant::totalGem == now);
    }
    harness().clearRecords();
    fuzz::endOfFrame();
    return 0;
}
