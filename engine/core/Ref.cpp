/*
 * Passes an object's existing reference to the shared pool without retaining.
 */
#include "engine/core/Ref.h"

#include "engine/core/AutoreleasePool.h"

namespace engine {

Ref::~Ref() = default;

Ref* Ref::autorelease() {
    AutoreleasePool::shared().add(this);
    return this;
}

}  // namespace engine
