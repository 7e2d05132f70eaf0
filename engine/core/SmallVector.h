/*
 * Stores trivially copyable values in a buffer inside the object and switches to a heap array once
 * more than N are needed. `_data` points at whichever storage is in use, and comparing it with the
 * inline buffer is how ownership is decided, so no separate flag exists. Copies go element by
 * element through push_back, while moves steal a heap array or copy the inline bytes. Growth and
 * moves can invalidate pointers and iterators into the vector.
 */
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <type_traits>

namespace engine {

// A vector of plain values that keeps its first N in itself: a sprite's four corners and six
// indices, made every frame, cost no allocation. Grows onto the heap past N.
template <class T, size_t N>
class SmallVector {
    static_assert(std::is_trivially_copyable_v<T>, "elements are moved as bytes");

public:
    using value_type = T;
    using iterator = T*;
    using const_iterator = const T*;

    SmallVector() = default;
    SmallVector(std::initializer_list<T> values) { assign(values.begin(), values.end()); }
    SmallVector(const SmallVector& other) { assign(other.begin(), other.end()); }
    // The member initializers have already set up empty inline storage, which takeFrom relies on.
    SmallVector(SmallVector&& other) noexcept { takeFrom(other); }
    ~SmallVector() { release(); }

    SmallVector& operator=(const SmallVector& other) {
        if (this != &other) assign(other.begin(), other.end());
        return *this;
    }
    SmallVector& operator=(SmallVector&& other) noexcept {
        if (this != &other) {
            release();
            takeFrom(other);
        }
        return *this;
    }
    SmallVector& operator=(std::initializer_list<T> values) {
        assign(values.begin(), values.end());
        return *this;
    }
    template <class Range>
    SmallVector& operator=(const Range& values) {
        assign(std::begin(values), std::end(values));
        return *this;
    }

    T* data() { return _data; }
    const T* data() const { return _data; }
    size_t size() const { return _size; }
    bool empty() const { return _size == 0; }
    T* begin() { return _data; }
    T* end() { return _data + _size; }
    const T* begin() const { return _data; }
    const T* end() const { return _data + _size; }
    T& operator[](size_t i) { return _data[i]; }
    const T& operator[](size_t i) const { return _data[i]; }
    // Needs a non-empty vector, as does pop_back, where a size of 0 would wrap to the largest
    // size_t.
    T& back() { return _data[_size - 1]; }
    const T& back() const { return _data[_size - 1]; }

    // Keeps the current storage, so a vector that has grown onto the heap can be refilled without
    // allocating again.
    void clear() { _size = 0; }
    void reserve(size_t capacity) {
        if (capacity <= _capacity) return;
        T* grown = new T[capacity];
        // Saved because release() below sets `_size` to 0. The bytes must also be copied before
        // that call frees the old array.
        const size_t size = _size;
        if (size) std::memcpy(grown, _data, size * sizeof(T));
        release();
        _data = grown;
        _capacity = capacity;
        _size = size;
    }
    void resize(size_t size) {
        reserve(size);
        // Only slots past the old size are filled, which matters because they may hold leftovers
        // from earlier elements. Shrinking skips the loop and keeps the capacity.
        for (size_t i = _size; i < size; ++i) _data[i] = T{};
        _size = size;
    }
    void push_back(const T& value) {
        if (_size == _capacity) {
            const T copy = value;  // `value` may live in the storage about to move
            // Doubling keeps repeated appends cheap: with N of 4, the fifth element moves to 8
            // slots and the ninth to 16.
            reserve(_capacity * 2);
            _data[_size++] = copy;
            return;
        }
        _data[_size++] = value;
    }
    void pop_back() { --_size; }
    // Appends only: inserting elsewhere is not needed by draw commands.
    template <class It>
    T* insert(T* at, It first, It last) {
        // Kept as an offset because push_back may move the storage and leave `at` dangling.
        const size_t offset = static_cast<size_t>(at - _data);
        for (; first != last; ++first) push_back(*first);
        return _data + offset;
    }
    T* insert(T* at, std::initializer_list<T> values) { return insert(at, values.begin(), values.end()); }

private:
    template <class It>
    void assign(It first, It last) {
        clear();
        for (; first != last; ++first) push_back(*first);
    }
    bool onHeap() const { return _data != inlineStorage(); }
    T* inlineStorage() { return reinterpret_cast<T*>(_inline); }
    const T* inlineStorage() const { return reinterpret_cast<const T*>(_inline); }
    void release() {
        if (onHeap()) delete[] _data;
        _data = inlineStorage();
        _capacity = N;
        _size = 0;
    }
    // Expects this vector to be empty and inline, as after construction or release(): the inline
    // branch leaves `_data` and `_capacity` alone, and the heap branch overwrites `_data` without
    // freeing it.
    void takeFrom(SmallVector& other) {
        if (other.onHeap()) {
            _data = other._data;
            _capacity = other._capacity;
            _size = other._size;
            other._data = other.inlineStorage();
            other._capacity = N;
        } else {
            std::memcpy(_inline, other._inline, other._size * sizeof(T));
            _size = other._size;
        }
        other._size = 0;
    }

    alignas(T) unsigned char _inline[N * sizeof(T)];
    T* _data = inlineStorage();
    size_t _size = 0;
    size_t _capacity = N;
};

}  // namespace engine
