#pragma once

namespace engine {
class Node;
}

// Holds one branch of a running scene still, as the engine holds a scene that another is pushed
// over: the timers, actions and touch listeners of the root and of every node below it wait, and
// paused timers gather no time, so the branch goes on after thawing exactly where it stood.
//
// On stage the engine pauses nothing by itself, so a running node that is paused was paused here:
// thawing needs no list, and a second freeze catches what was added or armed since the first.
namespace FrozenTree {

void freeze(engine::Node* root);
void thaw(engine::Node* root);

}  // namespace FrozenTree
