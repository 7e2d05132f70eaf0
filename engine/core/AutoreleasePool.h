#pragma once

#include <cstddef>
#include <vector>

namespace engine {

class Ref;

// Holds one reference to every autoreleased object until the next drain,
// which the director runs at the end of each frame.
class AutoreleasePool {
public:
    static AutoreleasePool& shared();

    void add(Ref* object);
    // Releases everything added so far, including objects autoreleased by the destructors it runs.
    void drain();
    bool contains(const Ref* object) const;
    size_t size() const { return _objects.size(); }

private:
    std::vector<Ref*> _objects;
};

}  // namespace engine
