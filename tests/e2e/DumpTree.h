#pragma once

#include <json/value.h>

#include <functional>
#include <string>
#include <vector>

// Reading the program's dumps: nodes of the `--tree` found by what they show, where to touch
// them, and the host calls made.
namespace e2e {

using NodeMatch = std::function<bool(const Json::Value&)>;

// The first node of the tree, depth first, that `match` accepts; null when none does.
const Json::Value* findNode(const Json::Value& tree, const NodeMatch& match);
// The first node whose text or picture is `what`.
const Json::Value* findShowing(const Json::Value& tree, const std::string& what);
// The first button that holds a node showing `what` somewhere below it.
const Json::Value* findButtonHolding(const Json::Value& tree, const std::string& what);
// Every node `match` accepts, depth first.
std::vector<const Json::Value*> findAll(const Json::Value& tree, const NodeMatch& match);

struct Point {
    float x = 0, y = 0;
};
// The centre of a node's world box, in design units.
Point centreOf(const Json::Value& node);
// "X Y", as script lines take a point.
std::string coordinates(const Point& point);

// The arguments of the dump's host calls of one method, oldest first.
std::vector<Json::Value> hostCallsOf(const Json::Value& dump, const std::string& method);

}  // namespace e2e
