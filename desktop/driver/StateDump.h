#pragma once

#include <json/value.h>

#include <string>

namespace engine {
class Director;
class Node;
class Scene;
}  // namespace engine

namespace driver {

// The state dump of a script's `dump` line: one JSON object with the frame, the simulated time,
// the scene stack, the pop-ups, the globals, the play state, the sounds and host calls since
// the previous dump and, when asked, the node tree of the running scene.
class StateDump {
public:
    explicit StateDump(bool withTree) : _withTree(withTree) {}

    // Also forgets the sounds and host calls it reports, so the next dump has only newer ones.
    Json::Value take(const engine::Director& director);
    // Atomically, as indented JSON with a final newline; false with a message when not written.
    static bool write(const std::string& path, const Json::Value& dump, std::string& error);

    // The class name of the scene's game layer (its first GameBaseLayer child), else the scene's own.
    static std::string sceneName(const engine::Scene& scene);
    static Json::Value nodeTree(const engine::Node& node);

private:
    bool _withTree;
};

}  // namespace driver
