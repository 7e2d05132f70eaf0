#include "desktop/driver/PlayStateDumpers.h"

#include "game/playfield/PlayFieldLayer.h"

namespace driver {

PlayStateDumpers& PlayStateDumpers::shared() {
    static PlayStateDumpers dumpers;
    return dumpers;
}

// The play scenes add theirs here when they exist, e.g. one that casts to the Classic scene and
// writes `skill`, `score`, … and `eggs` as the dump format lists them.
// Both play scenes share the play field, which dumps itself and lets each mode add its members.
PlayStateDumpers::PlayStateDumpers() {
    add([](GameBaseLayer& layer, Json::Value& play) {
        auto* field = dynamic_cast<PlayFieldLayer*>(&layer);
        if (!field) return false;
        field->dumpPlayState(play);
        return true;
    });
}

Json::Value PlayStateDumpers::dump(GameBaseLayer& layer) const {
    for (const Dumper& dumper : _dumpers) {
        Json::Value play(Json::objectValue);
        if (dumper(layer, play)) return play;
    }
    return Json::Value(Json::nullValue);
}

}  // namespace driver
