#include "desktop/driver/SceneStarters.h"

#include "game/modes/classic/EndlessScene.h"
#include "game/scenes/placeholder/PlaceholderLayer.h"

namespace driver {
namespace {

// A skill is 1 (Easy), 2 (Normal) or 3 (Hard).
std::string checkSkill(const std::string& argument) {
    if (argument == "1" || argument == "2" || argument == "3") return {};
    return "SKILL is 1 (easy), 2 (normal) or 3 (hard), not '" + argument + "'";
}

void splitWhat(const std::string& what, std::string& name, std::string& argument, bool& hasColon) {
    const size_t colon = what.find(':');
    hasColon = colon != std::string::npos;
    name = what.substr(0, colon);
    argument = hasColon ? what.substr(colon + 1) : std::string();
}

}  // namespace

SceneStarters& SceneStarters::shared() {
    static SceneStarters starters;
    return starters;
}

// Later scenes (menu, play, settings, results) add their starters here.
SceneStarters::SceneStarters() {
    add({"placeholder", "", nullptr, [](const std::string&) { return PlaceholderLayer::createScene(); }});
    add({"classic", "SKILL", checkSkill, [](const std::string& skill) {
             return EndlessScene::createScene(static_cast<GameSkills>(std::stoi(skill)));
         }});
}

void SceneStarters::add(Starter starter) {
    for (Starter& existing : _starters) {
        if (existing.name == starter.name) {
            existing = std::move(starter);
            return;
        }
    }
    _starters.push_back(std::move(starter));
}

const SceneStarters::Starter* SceneStarters::find(const std::string& name) const {
    for (const Starter& starter : _starters) {
        if (starter.name == name) return &starter;
    }
    return nullptr;
}

std::string SceneStarters::check(const std::string& what) const {
    std::string name, argument;
    bool hasColon = false;
    splitWhat(what, name, argument, hasColon);
    const Starter* starter = find(name);
    if (!starter) return "--start: unknown scene '" + name + "'; known: " + describeKnown();
    if (starter->argument.empty()) {
        return hasColon ? "--start " + name + " takes no argument" : std::string();
    }
    if (!hasColon) return "--start " + name + " wants " + name + ":" + starter->argument;
    if (std::string error = starter->check ? starter->check(argument) : std::string(); !error.empty()) {
        return "--start " + what + ": " + error;
    }
    return {};
}

engine::Scene* SceneStarters::create(const std::string& what) const {
    if (!check(what).empty()) return nullptr;
    std::string name, argument;
    bool hasColon = false;
    splitWhat(what, name, argument, hasColon);
    return find(name)->create(argument);
}

std::string SceneStarters::describeKnown() const {
    std::string text;
    for (const Starter& starter : _starters) {
        if (!text.empty()) text += ", ";
        text += starter.name;
        if (!starter.argument.empty()) text += ":" + starter.argument;
    }
    return text;
}

}  // namespace driver
