/*
 * Keeps an ordered list of reference-counted objects as raw pointers, with one retain matched by
 * one release per slot, so an object held twice is retained twice. Adding retains, while removal,
 * clearing and destruction release; moves, swaps and sorting carry pointers around without
 * touching counts. A release may run an object's destructor, so the pointer leaves the list before
 * its object is released. Pointers must not be null, since they are retained and released
 * unchecked.
 */
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace engine {

// An ordered list that holds a reference to each of its elements.
template <class T>
class RefVector {
public:
    using const_iterator = typename std::vector<T*>::const_iterator;

    RefVector() = default;
    RefVector(const RefVector& other) : _items(other._items) { retainAll(); }
    // The references pass over with the pointers, so the source has to end up empty, or both
    // destructors would release the same objects.
    RefVector(RefVector&& other) noexcept : _items(std::move(other._items)) { other._items.clear(); }
    ~RefVector() { clear(); }

    RefVector& operator=(const RefVector& other) {
        if (this != &other) {
            // The new elements are retained before `copy` releases the old ones at the end of the
            // block, so an object present in both lists never drops to zero on the way.
            RefVector copy(other);
            swap(copy);
        }
        return *this;
    }
    RefVector& operator=(RefVector&& other) noexcept {
        if (this != &other) {
            clear();
            _items = std::move(other._items);
            other._items.clear();
        }
        return *this;
    }

    void pushBack(T* object) {
        object->retain();
        _items.push_back(object);
    }
    void insert(size_t index, T* object) {
        object->retain();
        _items.insert(_items.begin() + static_cast<std::ptrdiff_t>(index), object);
    }
    void erase(size_t index) {
        // `index` must be below size(). The pointer is saved because the slot is gone by the time
        // of the release.
        T* object = _items[index];
        _items.erase(_items.begin() + static_cast<std::ptrdiff_t>(index));
        object->release();
    }
    // Removes the first occurrence; false when the object is not held.
    bool eraseObject(const T* object) {
        auto it = std::find(_items.begin(), _items.end(), object);
        if (it == _items.end()) return false;
        erase(static_cast<size_t>(it - _items.begin()));
        return true;
    }
    void clear() {
        std::vector<T*> items;
        items.swap(_items);
        for (T* object : items) object->release();
    }
    void swap(RefVector& other) noexcept { _items.swap(other._items); }

    bool contains(const T* object) const { return std::find(_items.begin(), _items.end(), object) != _items.end(); }
    // Index of the first occurrence, or -1.
    std::ptrdiff_t getIndex(const T* object) const {
        auto it = std::find(_items.begin(), _items.end(), object);
        return it == _items.end() ? -1 : it - _items.begin();
    }

    T* at(size_t index) const { return _items[index]; }
    T* front() const { return _items.front(); }
    T* back() const { return _items.back(); }
    size_t size() const { return _items.size(); }
    bool empty() const { return _items.empty(); }
    const_iterator begin() const { return _items.begin(); }
    const_iterator end() const { return _items.end(); }
    const std::vector<T*>& items() const { return _items; }

    // Reorders without touching reference counts.
    template <class Compare>
    void stableSort(Compare compare) {
        std::stable_sort(_items.begin(), _items.end(), compare);
    }

private:
    void retainAll() {
        for (T* object : _items) object->retain();
    }

    std::vector<T*> _items;
};

}  // namespace engine
