#pragma once

#include <string>

namespace engine {
class SettingsStore;
}

// The id of the daily-bonus claim in flight. The service answers a claim it already granted with
// the same reward, so a request whose answer was lost (a cut connection, the game closed) is
// asked again with the same id and the bonus is not lost. Kept in a settings file of its own,
// written when made, so it survives a restart; forgotten once an answer to it has been credited,
// and the next claim gets a new one. The credit comes first: a crash between the two can at worst
// credit that one reward twice, never lose it. Its own file, not the settings or the save: it
// is no progress of the player's, and its writes must not stand for theirs in the host's notice
// of a save that failed.
namespace DailyBonusClaim {

// The file beside the settings (in the writable folder) that keeps the claim.
engine::SettingsStore& sharedStore();

// The id to send: the one in flight, or a new random one (32 hex digits) kept from now on.
std::string current(engine::SettingsStore& store);
// The service answered the claim in flight.
void answered(engine::SettingsStore& store);

}  // namespace DailyBonusClaim
