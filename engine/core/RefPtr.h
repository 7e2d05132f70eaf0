#pragma once

#include <utility>

namespace engine {

// A strong reference to an engine object: retains on copy, releases on destruction.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* object) : _object(object) {  // NOLINT: implicit on purpose, like a raw pointer
        if (_object) _object->retain();
    }
    RefPtr(const RefPtr& other) : RefPtr(other._object) {}
    RefPtr(RefPtr&& other) noexcept : _object(std::exchange(other._object, nullptr)) {}
    ~RefPtr() { reset(); }

    RefPtr& operator=(const RefPtr& other) { return *this = other._object; }
    RefPtr& operator=(RefPtr&& other) noexcept {
        if (this != &other) {
            reset();
            _object = std::exchange(other._object, nullptr);
        }
        return *this;
    }
    RefPtr& operator=(T* object) {
        if (object) object->retain();
        reset();
        _object = object;
        return *this;
    }

    void reset() {
        if (_object) std::exchange(_object, nullptr)->release();
    }
    T* get() const { return _object; }
    T* operator->() const { return _object; }
    T& operator*() const { return *_object; }
    explicit operator bool() const { return _object != nullptr; }
    bool operator==(const T* other) const { return _object == other; }

    // Takes over the one reference an object is born with (see `adopt`).
    static RefPtr adopting(T* object) {
        RefPtr pointer;
        pointer._object = object;
        return pointer;
    }

private:
    T* _object = nullptr;
};

// Owns a new object that is not autoreleased: its count stays 1 while this pointer is the only
// holder, and it goes with the pointer, e.g. `RefPtr<Image> image = engine::adopt(new Image());`.
template <class T>
RefPtr<T> adopt(T* object) {
    return RefPtr<T>::adopting(object);
}

// `adopt(new T(args...))`.
template <class T, class... Args>
RefPtr<T> make(Args&&... args) {
    return adopt(new T(static_cast<Args&&>(args)...));
}

}  // namespace engine
