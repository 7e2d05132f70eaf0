/*
 * Keeps a registry of the scenes that can be opened by name and turns a text such as "classic:2"
 * into a scene. The constructor fills the registry; check() splits the text at the colon, finds
 * the starter and runs its argument check, and create() runs check() again before it calls the
 * starter. Because of that order the create functions convert their arguments without testing
 * them. The result scenes take several comma-separated numbers, and one parser serves both to
 * check those and to collect them.
 */
#include "desktop/driver/SceneStarters.h"

#include <climits>
#include <vector>

#include "game/modes/classic/EndlessScene.h"
#include "game/modes/timetrial/TimeTrialScene.h"
#include "game/scenes/loading/LoadingScene.h"
#include "game/scenes/menu/MenuScene.h"
#include "game/scenes/result/EndlessResultScene.h"
#include "game/scenes/result/TimeTrialResultScene.h"
#include "game/scenes/settings/GameSettingScene.h"
#include "game/scenes/placeholder/PlaceholderLayer.h"

namespace driver {
namespace {

// A skill is 1 (Easy), 2 (Normal) or 3 (Hard).
std::string checkSkill(const std::string& argument) {
    if (argument == "1" || argument == "2" || argument == "3") return {};
    return "SKILL is 1 (easy), 2 (normal) or 3 (hard), not '" + argument + "'";
}

// A mode that has a play scene: 0 (Classic) or 1 (Time Trial).
std::string checkMode(const std::string& argument) {
    if (argument == "0" || argument == "1") return {};
    return "MODE is 0 (classic) or 1 (time trial), not '" + argument + "'";
}

// Empty parts are kept: "1,,3" gives three parts, and an empty text gives one empty part. The
// result is therefore not empty, which lets parseCounts read parts[0].
std::vector<std::string> splitCommas(const std::string& text) {
    std::vector<std::string> parts;
    for (size_t start = 0;;) {
        const size_t comma = text.find(',', start);
        // At the last part comma is npos; comma - start is then longer than the rest, and substr
        // stops at the end of the text.
        parts.push_back(text.substr(start, comma - start));
        if (comma == std::string::npos) return parts;
        start = comma + 1;
    }
}

// The numbers of a comma-separated argument, one per name of `form` ("SKILL,SECONDS,..."): the
// first a skill, the others whole numbers from 0 to INT_MAX. Empty when good, else why not.
std::string parseCounts(const std::string& argument, const std::string& form, std::vector<long>* values) {
    const std::vector<std::string> names = splitCommas(form), parts = splitCommas(argument);
    if (parts.size() != names.size()) {
        return "wants " + std::to_string(names.size()) + " values " + form + ", not '" + argument + "'";
    }
    if (std::string error = checkSkill(parts[0]); !error.empty()) return error;
    for (size_t i = 0; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        // Ten digits are enough for INT_MAX, 2147483647, and keep std::stol from throwing where
        // long has 64 bits. "9999999999" still converts and is refused by the range test below.
        const bool digits =
            !part.empty() && part.size() <= 10 && part.find_first_not_of("0123456789") == std::string::npos;
        const long value = digits ? std::stol(part) : -1;
        if (value < 0 || value > INT_MAX) {
            return names[i] + " is a whole number from 0 to " + std::to_string(INT_MAX) + ", not '" + part + "'";
        }
        // values is null when only the check is wanted.
        if (values) values->push_back(value);
    }
    return {};
}

constexpr const char* CLASSIC_RESULT_FORM = "SKILL,SECONDS,COMBO,BABIES,WHIRLEYS,SCORE";
constexpr const char* TIME_TRIAL_RESULT_FORM = "SKILL,SECONDS,ROWS,BROKEN,DROPPED";

engine::Scene* createClassicResult(const std::string& argument) {
    std::vector<long> v;
    // The error is dropped because create() has already passed the same text through the same
    // parser, so v holds six values, in the order of the form.
    parseCounts(argument, CLASSIC_RESULT_FORM, &v);
    return EndlessResultScene::createScene(static_cast<GameSkills>(v[0]), v[1], static_cast<int>(v[2]),
                                           static_cast<int>(v[3]), static_cast<int>(v[4]), v[5]);
}

engine::Scene* createTimeTrialResult(const std::string& argument) {
    std::vector<long> v;
    parseCounts(argument, TIME_TRIAL_RESULT_FORM, &v);
    return TimeTrialResultScene::createScene(static_cast<GameSkills>(v[0]), v[1], static_cast<int>(v[2]),
                                             static_cast<int>(v[3]), static_cast<int>(v[4]));
}

// "classic:2" gives "classic" and "2". Only the first colon splits. hasColon tells "menu:" from
// "menu", since both leave the argument empty.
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
    // The order here is the order in which describeKnown() lists the scenes.
    add({"placeholder", "", nullptr, [](const std::string&) { return PlaceholderLayer::createScene(); }});
    add({"loading", "", nullptr, [](const std::string&) { return LoadingScene::createScene(); }});
    add({"menu", "", nullptr, [](const std::string&) { return MenuScene::createScene(false, MODE_ENDLESS); }});
    add({"classic", "SKILL", checkSkill, [](const std::string& skill) {
             // std::stoi cannot throw here, as checkSkill lets through only "1", "2" and "3".
             return EndlessScene::createScene(static_cast<GameSkills>(std::stoi(skill)));
         }});
    add({"timetrial", "SKILL", checkSkill, [](const std::string& skill) {
             return TimeTrialScene::createScene(static_cast<GameSkills>(std::stoi(skill)));
         }});
    add({"settings", "MODE", checkMode, [](const std::string& mode) {
             return GameSettingScene::createScene(static_cast<GAME_MODE>(std::stoi(mode)));
         }});
    add({"result-classic", CLASSIC_RESULT_FORM,
         [](const std::string& argument) { return parseCounts(argument, CLASSIC_RESULT_FORM, nullptr); },
         createClassicResult});
    add({"result-timetrial", TIME_TRIAL_RESULT_FORM,
         [](const std::string& argument) { return parseCounts(argument, TIME_TRIAL_RESULT_FORM, nullptr); },
         createTimeTrialResult});
}

// A starter with a name already taken replaces the old one in its place, so names stay unique and
// find() has one match at most.
void SceneStarters::add(Starter starter) {
    for (Starter& existing : _starters) {
        if (existing.name == starter.name) {
            existing = std::move(starter);
            return;
        }
    }
    _starters.push_back(std::move(starter));
}

// The pointer goes into _starters and is valid only until the next add(), which may move the
// elements.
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
    // An empty form means the scene takes no argument, so even a bare "menu:" is refused.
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
    // find() below cannot return null once check() has passed.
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
