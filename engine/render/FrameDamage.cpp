#include "engine/render/FrameDamage.h"

#include <limits>
#include <unordered_map>

namespace engine {
namespace {

// Rectangles this close are drawn as one: a gap of a few pixels costs less than another pass.
constexpr int kNearby = 8;

PixelRect grown(const PixelRect& r, int by) { return {r.x - by, r.y - by, r.w + 2 * by, r.h + 2 * by}; }

// Pixels drawn twice or needlessly when two rectangles are drawn as their union.
int64_t mergeWaste(const PixelRect& a, const PixelRect& b) {
    return a.unite(b).area() - a.area() - b.area() + a.intersection(b).area();
}

// Two close rectangles are drawn as one unless their union would mostly be pixels neither holds
// (the dots of a slanting guide line).
bool worthMerging(const PixelRect& a, const PixelRect& b) {
    const int64_t covered = a.area() + b.area() - a.intersection(b).area();
    return a.unite(b).area() <= covered + covered / 4 + 64;
}

// How far ahead in the old list a match may be looked for: an item that moved further back in
// the drawing order is cheaper to redraw than the run of items it would leave unmatched.
constexpr size_t kMatchWindow = 64;

}  // namespace

int64_t Damage::area(const PixelRect& screen) const {
    if (full) return screen.area();
    int64_t total = 0;
    for (const PixelRect& r : rects) total += r.area();
    return total;
}

void DamageRegion::add(const PixelRect& rect) {
    if (_full) return;
    PixelRect r = rect.intersection(_screen);
    if (r.isEmpty()) return;
    // Absorb every rectangle it touches or nearly touches, growing as it goes.
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < _rects.size(); ++i) {
            if (!grown(_rects[i], kNearby).intersects(r) || !worthMerging(_rects[i], r)) continue;
            r = r.unite(_rects[i]);
            _rects.erase(_rects.begin() + static_cast<std::ptrdiff_t>(i));
            merged = true;
            break;
        }
    }
    _rects.push_back(r);
    while (_rects.size() > MAX_RECTS) mergeClosestPair();
}

void DamageRegion::mergeClosestPair() {
    size_t best_i = 0, best_j = 1;
    int64_t best = std::numeric_limits<int64_t>::max();
    for (size_t i = 0; i < _rects.size(); ++i) {
        for (size_t j = i + 1; j < _rects.size(); ++j) {
            const int64_t waste = mergeWaste(_rects[i], _rects[j]);
            if (waste < best) best = waste, best_i = i, best_j = j;
        }
    }
    _rects[best_i] = _rects[best_i].unite(_rects[best_j]);
    _rects.erase(_rects.begin() + static_cast<std::ptrdiff_t>(best_j));
}

Damage DamageRegion::take() {
    Damage damage;
    int64_t total = 0;
    for (const PixelRect& r : _rects) total += r.area();
    if (_full || static_cast<double>(total) > _fullShare * static_cast<double>(_screen.area())) {
        damage.full = true;
    } else {
        damage.rects = std::move(_rects);
    }
    _rects.clear();
    _full = false;
    return damage;
}

namespace {

// The common case of a still screen, found without building the index below.
bool sameFrame(const DrawList& shown, const DrawList& next) {
    if (shown.size() != next.size()) return false;
    for (size_t i = 0; i < next.size(); ++i) {
        if (!next.sameDrawing(next[i], shown, shown[i])) return false;
    }
    return true;
}

}  // namespace

Damage findDamage(const DrawList& shown, const DrawList& next, const PixelRect& screen) {
    if (sameFrame(shown, next)) return {};
    DamageRegion region(screen);
    // Old items by hash, each hash's positions in drawing order.
    std::unordered_map<uint64_t, std::vector<size_t>> byHash;
    byHash.reserve(shown.size());
    for (size_t i = 0; i < shown.size(); ++i) byHash[shown[i].hash].push_back(i);

    std::vector<bool> kept(shown.size(), false);
    size_t nextOld = 0;  // matches keep the drawing order: each one lies after the previous
    for (size_t j = 0; j < next.size(); ++j) {
        const DrawItem& item = next[j];
        bool matched = false;
        if (auto found = byHash.find(item.hash); found != byHash.end()) {
            for (size_t i : found->second) {
                if (i < nextOld) continue;
                if (i - nextOld > kMatchWindow) break;
                if (next.sameDrawing(item, shown, shown[i])) {
                    kept[i] = true;
                    nextOld = i + 1;
                    matched = true;
                    break;
                }
            }
        }
        if (!matched) region.add(item.bounds);
    }
    for (size_t i = 0; i < shown.size(); ++i) {
        if (!kept[i]) region.add(shown[i].bounds);
    }
    return region.take();
}

Damage withRects(Damage damage, const std::vector<PixelRect>& rects, const PixelRect& screen) {
    if (damage.full || rects.empty()) return damage;
    DamageRegion region(screen);
    for (const PixelRect& r : damage.rects) region.add(r);
    for (const PixelRect& r : rects) region.add(r);
    return region.take();
}

}  // namespace engine
