/*
 * Builds a JSON snapshot of the running program and writes it to disk. take() reads the director's
 * frame, time and scene stack, adds the pop-ups, globals and play state, then drains the recorded
 * sounds and host calls. The helpers in the unnamed namespace each produce one piece of that
 * object. Two of them read shared singletons and clear them, so taking a dump changes what the
 * next one reports. Writing is a separate static step, so a dump can be taken without touching the
 * file system.
 */
#include "desktop/driver/StateDump.h"

#include <json/writer.h>

#include <array>
#include <memory>
#include <sstream>
#include <type_traits>

#include "desktop/driver/PlayStateDumpers.h"
#include "engine/audio/AudioEngine.h"
#include "engine/bridge/HostBridge.h"
#include "engine/director/Director.h"
#include "engine/label/Label.h"
#include "engine/resource/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "game/app/GlobalConstant.h"
#include "game/scenes/base/GameBaseLayer.h"

namespace driver {
namespace {

// The layers that take every touch while they are up.
constexpr std::array<const char*, 5> kModalClasses = {"MessageBoxLayer", "LoadingIndicatorLayer",
                                                      "AskShowAnswerLayer", "ChooseGameModeLayer",
                                                      "HowToPlayLayer"};

// Looks at direct children only, so a game layer nested deeper is not found. Callers must handle
// null: sceneName() falls back to other names, and take() leaves out the play state.
GameBaseLayer* gameLayerOf(const engine::Scene& scene) {
    for (engine::Node* child : scene.getChildren()) {
        if (auto* layer = dynamic_cast<GameBaseLayer*>(child)) return layer;
    }
    return nullptr;
}

// Compares the whole description text, so a modal layer whose description changes vanishes from
// the dump until kModalClasses is changed too.
bool isModal(const engine::Node& node) {
    const std::string name = node.getDescription();
    for (const char* modal : kModalClasses) {
        if (name == modal) return true;
    }
    return false;
}

// Pop-ups sit on the scene itself or on its game layer.
Json::Value popupsOf(const engine::Scene* scene) {
    Json::Value popups(Json::arrayValue);
    if (!scene) return popups;
    // Only direct children are examined, so a modal inside another node is not listed. Two pop-ups
    // of the same class give two equal entries, those on the scene before those on the layer.
    const auto collect = [&popups](const engine::Node& parent) {
        for (const engine::Node* child : parent.getChildren()) {
            if (isModal(*child)) popups.append(child->getDescription());
        }
    };
    collect(*scene);
    if (const GameBaseLayer* layer = gameLayerOf(*scene)) collect(*layer);
    return popups;
}

Json::Value globals(const engine::Director& director) {
    Json::Value out(Json::objectValue);
    out["totalGem"] = GlobalConstant::totalGem;
    out["isSoundOn"] = GlobalConstant::isSoundOn;
    out["backgroundBrightness"] = GlobalConstant::backgroundBrightness;
    out["isAuthenticatePlayer"] = GlobalConstant::isAuthenticatePlayer;
    out["ABSOLUTE_CONTENT_SCALE"] = GlobalConstant::ABSOLUTE_CONTENT_SCALE;
    out["layerAdjustPosY"] = GlobalConstant::layerAdjustPosY;
    const engine::Size design = director.getView().getDesignResolutionSize();
    // The first append turns the null member that operator[] has just created into an array, so
    // the result is [width, height].
    out["designResolution"].append(design.width);
    out["designResolution"].append(design.height);
    // Json::Value has several integer constructors; naming Json::Int64 picks one of them and keeps
    // 64 bits.
    out["lastCheckDailyBonus"] = static_cast<Json::Int64>(GlobalConstant::lastCheckDailyBonus);
    return out;
}

// Chooses the conversion at compile time for each alternative of the variant. A new alternative
// that Json::Value cannot be built from fails to compile in the last branch until it gets a case
// here.
Json::Value hostValue(const engine::HostValue& value) {
    return std::visit(
        [](const auto& v) -> Json::Value {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                return Json::Value(Json::nullValue);
            } else if constexpr (std::is_same_v<T, int64_t>) {
                // jsoncpp's 64-bit type need not be the same type as int64_t, and passing v
                // directly could then be ambiguous between constructors.
                return Json::Value(static_cast<Json::Int64>(v));
            } else {
                return Json::Value(v);
            }
        },
        value);
}

Json::Value takeHostCalls() {
    Json::Value calls(Json::arrayValue);
    engine::HostBridge& bridge = engine::HostBridge::shared();
    for (const engine::HostCallRecord& record : bridge.recordedCalls()) {
        Json::Value call(Json::objectValue);
        call["method"] = record.methodName;
        // Set before the loop so that a call without arguments shows [] and not null.
        call["args"] = Json::Value(Json::arrayValue);
        for (const engine::HostValue& arg : record.args) call["args"].append(hostValue(arg));
        calls.append(call);
    }
    // Cleared only after the loop has turned the records into JSON; the other way round the dump
    // would lose them.
    bridge.clearRecordedCalls();
    return calls;
}

Json::Value takeSounds() {
    Json::Value sounds(Json::arrayValue);
    engine::AudioEngine& audio = engine::AudioEngine::shared();
    for (const std::string& file : audio.playedEffects()) sounds.append(file);
    audio.clearPlayedEffects();
    return sounds;
}

// A button reports its normal picture whatever state it is in. Other nodes give an empty text, so
// the key is present for them too.
std::string pictureOf(const engine::Node& node) {
    if (const auto* sprite = dynamic_cast<const engine::Sprite*>(&node)) return sprite->getPictureName();
    if (const auto* button = dynamic_cast<const engine::ui::Button*>(&node))
        return button->getNormalPictureName();
    return {};
}

std::string textOf(const engine::Node& node) {
    if (const auto* label = dynamic_cast<const engine::Label*>(&node)) return label->getString();
    if (const auto* button = dynamic_cast<const engine::ui::Button*>(&node)) return button->getTitleText();
    return {};
}

// The result is [x, y, width, height] in world coordinates, starting from the node's own corner at
// (0, 0). A 40 by 20 node whose transform only shifts by (100, 50) gives [100, 50, 40, 20].
Json::Value worldBox(const engine::Node& node) {
    const engine::Size size = node.getContentSize();
    const engine::Rect box =
        node.getNodeToWorldTransform().apply(engine::Rect{0, 0, size.width, size.height});
    Json::Value out(Json::arrayValue);
    out.append(box.origin.x);
    out.append(box.origin.y);
    out.append(box.size.width);
    out.append(box.size.height);
    return out;
}

}  // namespace

// Tries the game layer first, then the first child of a scene that has only the generic
// description "Scene", then the scene itself. The check for children guards at(0), so an empty
// generic scene is reported as "Scene".
std::string StateDump::sceneName(const engine::Scene& scene) {
    if (const GameBaseLayer* layer = gameLayerOf(scene)) return layer->getDescription();
    // A screen on a plain layer (the pause screen) is still named by its layer.
    if (scene.getDescription() == "Scene" && !scene.getChildren().empty())
        return scene.getChildren().at(0)->getDescription();
    return scene.getDescription();
}

// Recurses depth first and does not skip hidden nodes; a reader has to look at "visible". The "x"
// and "y" values are the node's own position, while "worldBox" has the world transform applied, so
// the two usually differ.
Json::Value StateDump::nodeTree(const engine::Node& node) {
    Json::Value out(Json::objectValue);
    out["class"] = node.getDescription();
    out["tag"] = node.getTag();
    out["z"] = node.getLocalZOrder();
    out["x"] = node.getPositionX();
    out["y"] = node.getPositionY();
    out["worldBox"] = worldBox(node);
    out["visible"] = node.isVisible();
    out["opacity"] = node.getOpacity();
    out["picture"] = pictureOf(node);
    out["text"] = textOf(node);
    out["children"] = Json::Value(Json::arrayValue);
    for (const engine::Node* child : node.getChildren()) out["children"].append(nodeTree(*child));
    return out;
}

Json::Value StateDump::take(const engine::Director& director) {
    Json::Value dump(Json::objectValue);
    dump["frame"] = static_cast<Json::UInt64>(director.getTotalFrames());
    dump["time"] = director.getElapsedTime();
    dump["scenes"] = Json::Value(Json::arrayValue);
    // The whole stack is named here, but pop-ups, play state and tree come from the running scene
    // alone.
    for (const engine::Scene* scene : director.getSceneStack()) dump["scenes"].append(sceneName(*scene));
    engine::Scene* running = director.getRunningScene();
    dump["popups"] = popupsOf(running);
    dump["globals"] = globals(director);
    // With no running scene, or one without a game layer, the "play" key is absent.
    if (GameBaseLayer* layer = running ? gameLayerOf(*running) : nullptr) {
        Json::Value play = PlayStateDumpers::shared().dump(*layer);
        // A null from the dumpers also leaves the key out, so readers should test for its presence
        // and not for null.
        if (!play.isNull()) dump["play"] = play;
    }
    dump["sounds"] = takeSounds();
    dump["hostCalls"] = takeHostCalls();
    if (_withTree && running) dump["tree"] = nodeTree(*running);
    return dump;
}

// The error text is set only on failure; on success the caller's string stays as it was.
bool StateDump::write(const std::string& path, const Json::Value& dump, std::string& error) {
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "  ";
    // writeString() ends without a newline, so it is added here.
    const std::string text = Json::writeString(builder, dump) + "\n";
    if (!engine::FileUtils::shared().writeFileAtomically(path, text)) {
        error = "cannot write the dump '" + path + "'";
        return false;
    }
    return true;
}

}  // namespace driver
