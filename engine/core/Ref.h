#pragma once

#include <cassert>

namespace engine {

// Base of every engine object that the scene graph or a list shares.
// An object starts with one reference owned by its creator; `autorelease`
// hands that reference to the pool drained at the end of the frame.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    // Inline: the scene graph takes and drops references to every node it walks, every frame.
    void retain() {
        assert(_referenceCount > 0 && "retain of a destroyed object");
        ++_referenceCount;
    }
    void release() {
        assert(_referenceCount > 0 && "release of a destroyed object");
        if (--_referenceCount == 0) delete this;
    }
    Ref* autorelease();
    unsigned getReferenceCount() const { return _referenceCount; }

protected:
    Ref() = default;
    virtual ~Ref();

private:
    unsigned _referenceCount = 1;
};

// Makes objects for the factories: a class that keeps its constructor and `init` for its own
// factory declares `friend struct engine::RefFactory;`.
struct RefFactory {
    // Allocates T, runs its `init(args...)` and returns it autoreleased, or null when init fails.
    template <class T, class... Args>
    static T* create(Args&&... args) {
        T* object = new T();
        if (object->init(static_cast<Args&&>(args)...)) {
            object->autorelease();
            return object;
        }
        object->release();
        return nullptr;
    }
    // The same with a named initialiser, e.g. createWith<Layer>(&Layer::initWithColor, colour).
    template <class T, class Init, class... Args>
    static T* createWith(Init init, Args&&... args) {
        T* object = new T();
        if ((object->*init)(static_cast<Args&&>(args)...)) {
            object->autorelease();
            return object;
        }
        object->release();
        return nullptr;
    }
};

template <class T, class... Args>
T* createAutoreleased(Args&&... args) {
    return RefFactory::create<T>(static_cast<Args&&>(args)...);
}

// The same with a named initialiser, e.g. createAutoreleasedWith<Layer>(&Layer::initWithColor, colour).
template <class T, class Init, class... Args>
T* createAutoreleasedWith(Init init, Args&&... args) {
    return RefFactory::createWith<T>(init, static_cast<Args&&>(args)...);
}

}  // namespace engine
