/*
 * Holds one process-wide host pointer; setting it again replaces the earlier one.
 */
#include "game/replay/PlayHost.h"

namespace replay {
namespace {

PlayHost* gPlayHost = nullptr;

}  // namespace

void setPlayHost(PlayHost* host) {
    gPlayHost = host;
}

PlayHost* playHost() {
    return gPlayHost;
}

}  // namespace replay
