#pragma once

#include <json/value.h>

#include <functional>
#include <vector>

class GameBaseLayer;

namespace driver {

// How a dump learns a play scene's state without the game knowing about dumps: each play scene
// adds a dumper that recognises its layer (by its class) and writes its members into `play`.
// A dump has a "play" object only when some dumper recognised the running scene's layer.
class PlayStateDumpers {
public:
    // True when it recognised the layer and filled `play`.
    using Dumper = std::function<bool(GameBaseLayer& layer, Json::Value& play)>;

    static PlayStateDumpers& shared();
    void add(Dumper dumper) { _dumpers.push_back(std::move(dumper)); }
    // The play object, or null when no dumper knows the layer.
    Json::Value dump(GameBaseLayer& layer) const;

private:
    PlayStateDumpers();
    std::vector<Dumper> _dumpers;
};

}  // namespace driver
