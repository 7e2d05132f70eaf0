/*
 * Keeps one claim id on disk, so that a repeated request carries the same id until it has been
 * answered. `current` returns the stored id or makes and saves a new one; `answered` deletes it,
 * so the next claim gets a fresh id.
 */
#include "game/online/DailyBonusClaim.h"

#include <cstdio>
#include <memory>
#include <random>

#include "engine/resource/FileUtils.h"
#include "engine/resource/SettingsStore.h"

namespace DailyBonusClaim {
namespace {

constexpr const char* KEY = "dailyBonusClaim";

// The form the service takes: 8 to 64 letters, digits, '-' or '_'.
bool wellFormed(const std::string& id) {
    if (id.size() < 8 || id.size() > 64) return false;
    for (const char c : id) {
        const bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        c == '-' || c == '_';
        if (!ok) return false;
    }
    return true;
}

std::string newId() {
    std::random_device source;
    std::string id;
    char part[9];
    // Four 32-bit numbers, each padded to eight hex digits (255 gives 000000ff), make 32
    // characters, a form `wellFormed` accepts.
    for (int i = 0; i < 4; ++i) {
        std::snprintf(part, sizeof part, "%08x", static_cast<unsigned>(source()));
        id += part;
    }
    return id;
}

}  // namespace

engine::SettingsStore& sharedStore() {
    static std::unique_ptr<engine::SettingsStore> store;
    const std::string path = engine::FileUtils::shared().getWritablePath() + "daily_bonus_claim.xml";
    // A changed writable path replaces the store, so a reference from an earlier call must not be
    // kept across such a change.
    if (!store || store->getFilePath() != path) store = std::make_unique<engine::SettingsStore>(path);
    return *store;
}

std::string current(engine::SettingsStore& store) {
    std::string id = store.getStringForKey(KEY);
    // An empty or damaged id fails this check and is replaced.
    if (wellFormed(id)) return id;
    id = newId();
    store.setStringForKey(KEY, id);
    store.flush();  // before the request leaves: a restart asks with the same id
    return id;
}

void answered(engine::SettingsStore& store) {
    if (!store.hasValueForKey(KEY)) return;
    store.deleteValueForKey(KEY);
    store.flush();
}

}  // namespace DailyBonusClaim
