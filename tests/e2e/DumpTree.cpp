/*
 * Searches the JSON node tree of a dump by recursion, a parent before its children, and turns a
 * found node into coordinates for a script line. The searches return pointers into the caller's
 * Json::Value, so that value must outlive them and stay unchanged.
 */
#include "DumpTree.h"

#include <sstream>

namespace e2e {

const Json::Value* findNode(const Json::Value& tree, const NodeMatch& match) {
    if (match(tree)) return &tree;
    // A node without "children" ends the recursion: the const lookup gives a null value, and
    // looping over that does nothing.
    for (const Json::Value& child : tree["children"])
        if (const Json::Value* found = findNode(child, match)) return found;
    return nullptr;
}

const Json::Value* findShowing(const Json::Value& tree, const std::string& what) {
    return findNode(tree, [&what](const Json::Value& n) {
        return n["text"].asString() == what || n["picture"].asString() == what;
    });
}

const Json::Value* findButtonHolding(const Json::Value& tree, const std::string& what) {
    return findNode(tree, [&what](const Json::Value& n) {
        // The inner search starts at the button itself, so a button whose own text is `what`
        // matches too.
        return n["class"].asString() == "Button" && findShowing(n, what);
    });
}

std::vector<const Json::Value*> findAll(const Json::Value& tree, const NodeMatch& match) {
    std::vector<const Json::Value*> found;
    // A std::function has a name that the lambda can capture and call, which the recursion needs.
    const std::function<void(const Json::Value&)> walk = [&](const Json::Value& node) {
        if (match(node)) found.push_back(&node);
        for (const Json::Value& child : node["children"]) walk(child);
    };
    walk(tree);
    return found;
}

Point centreOf(const Json::Value& node) {
    // The box is x, y, width, height: [10, 20, 40, 30] has its centre at (30, 35).
    const Json::Value& box = node["worldBox"];
    return {box[0].asFloat() + box[2].asFloat() / 2, box[1].asFloat() + box[3].asFloat() / 2};
}

std::string coordinates(const Point& point) {
    std::ostringstream out;
    out << point.x << " " << point.y;
    return out.str();
}

std::vector<Json::Value> hostCallsOf(const Json::Value& dump, const std::string& method) {
    std::vector<Json::Value> calls;
    for (const Json::Value& call : dump["hostCalls"])
        if (call["method"].asString() == method) calls.push_back(call["args"]);
    return calls;
}

}  // namespace e2e
