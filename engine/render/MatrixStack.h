#pragma once

#include <vector>

#include "engine/core/AffineTransform.h"

namespace engine {

// The model-view matrix for immediate drawing: a custom command's transform is loaded as the
// current one before its function runs, so what it draws lands in its node's space. Push before
// changing it and pop after, to hand the next command a clean stack.
class MatrixStack {
public:
    const AffineTransform& top() const { return _stack.back(); }
    void push() { _stack.push_back(_stack.back()); }
    // The bottom entry stays: popping an empty stack is a no-op.
    void pop() {
        if (_stack.size() > 1) _stack.pop_back();
    }
    void load(const AffineTransform& transform) { _stack.back() = transform; }
    // `local` applies first, then the current matrix: drawing moves into a child space.
    void multiply(const AffineTransform& local) { _stack.back() = local.concat(_stack.back()); }
    // Back to one identity entry.
    void reset() { _stack.assign(1, AffineTransform::IDENTITY); }
    size_t depth() const { return _stack.size(); }

private:
    std::vector<AffineTransform> _stack{AffineTransform::IDENTITY};
};

}  // namespace engine
