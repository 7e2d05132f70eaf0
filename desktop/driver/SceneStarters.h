#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Scene;
}

namespace driver {

// The scenes `--start NAME[:ARGUMENTS]` can open first. Each scene that can be started on its
// own adds a starter here; the starter checks its arguments before anything runs.
class SceneStarters {
public:
    struct Starter {
        std::string name;      // before the ':'
        std::string argument;  // its form for --help, e.g. "SKILL"; empty: takes none
        // Empty when the argument is good, else why not; null accepts any.
        std::function<std::string(const std::string& argument)> check;
        std::function<engine::Scene*(const std::string& argument)> create;
    };

    static SceneStarters& shared();

    void add(Starter starter);
    // Empty when WHAT names a known starter with a good argument, else a message naming the
    // known values.
    std::string check(const std::string& what) const;
    // The scene for a WHAT that passed check(); null otherwise.
    engine::Scene* create(const std::string& what) const;
    // "placeholder, classic:SKILL": the known values as --help shows them.
    std::string describeKnown() const;

private:
    SceneStarters();
    const Starter* find(const std::string& name) const;

    std::vector<Starter> _starters;
};

}  // namespace driver
