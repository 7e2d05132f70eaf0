// The remote game settings the host sends (host event 5).
#include "fuzz/JsonRecordFuzzer.h"
#include "game/online/GameSettings.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silenceLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::deserializeRecord<GameSettings>(
        data, size, [](GameSettings& settings) { (void)settings.getInterstitialAdCounter(); },
        [](const GameSettings& a, const GameSettings& b) {
            // Reached only for a text that did not parse: a counter changed by the failed read
            // traps here, before the getter above is called on the same record.
            return a.getInterstitialAdCounter() == b.getInterstitialAdCounter();
        });
}
