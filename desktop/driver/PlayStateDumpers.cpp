#include "desktop/driver/PlayStateDumpers.h"

namespace driver {

PlayStateDumpers& PlayStateDumpers::shared() {
    static PlayStateDumpers dumpers;
    return dumpers;
}

// The play scenes add theirs here when they exist, e.g. one that casts to the Classic scene and
// writes `skill`, `score`, … and `eggs` as the dump format lists them.
PlayStateDumpers::PlayStateDumpers() = default;

Json::Value PlayStateDumpers::dump(GameBaseLayer& layer) const {
    for (const Dumper& dumper : _dumpers) {
        Json::Value play(Json::objectValue);
        if (dumper(layer, play)) return play;
    }
    return Json::Value(Json::nullValue);
}

}  // namespace driver
