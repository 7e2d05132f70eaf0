/*
 * Tracks named resource parts from declaration to arrival and holds back work that needs them.
 * Queries and updates look the part up by name; an undeclared name reads as present, and updates
 * to it do nothing. Arrival is final until reset(): later progress, failures and retries are
 * ignored. Nothing here locks, so calls must not overlap between threads.
 */
#include "engine/resource/ResourceParts.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
const std::string kNoFailure;
}

ResourceParts& ResourceParts::shared() {
    static ResourceParts parts;
    return parts;
}

// The pointer goes into _parts, so a declare() that adds a part, or a reset(), can leave it
// dangling.
ResourceParts::Part* ResourceParts::find(const std::string& name) {
    auto it = std::find_if(_parts.begin(), _parts.end(), [&](const Part& p) { return p.name == name; });
    return it == _parts.end() ? nullptr : &*it;
}

const ResourceParts::Part* ResourceParts::find(const std::string& name) const {
    return const_cast<ResourceParts*>(this)->find(name);
}

void ResourceParts::declare(const std::string& name) {
    if (!find(name)) _parts.push_back(Part{name, false, 0, {}, {}});
}

bool ResourceParts::isDeclared(const std::string& name) const {
    return find(name) != nullptr;
}

bool ResourceParts::isPresent(const std::string& name) const {
    const Part* part = find(name);
    return !part || part->arrived;
}

float ResourceParts::progress(const std::string& name) const {
    const Part* part = find(name);
    if (!part || part->arrived) return 1;
    return part->fraction;
}

void ResourceParts::setProgress(const std::string& name, float fraction) {
    Part* part = find(name);
    // Reaching 1 here does not make the part present; only markArrived does. The clamp turns 1.2
    // into 1, but would let a NaN through, hence the separate test.
    if (!part || part->arrived) return;
    // A retry starts again from zero; a NaN from a confused platform counts as nothing yet.
    part->fraction = std::isnan(fraction) ? 0.0f : std::clamp(fraction, 0.0f, 1.0f);
}

void ResourceParts::markArrived(const std::string& name) {
    Part* part = find(name);
    if (!part || part->arrived) return;
    part->arrived = true;
    part->fraction = 1;
    part->failure.clear();
    // Taken out first: work that runs may ask for more of the same part, which then runs at once.
    std::vector<std::function<void()>> waiting;
    // From here on `part` is not touched, since the work may declare parts and move the vector's
    // elements.
    waiting.swap(part->waiting);
    for (auto& work : waiting) work();
}

void ResourceParts::markFailed(const std::string& name, const std::string& why) {
    Part* part = find(name);
    if (!part || part->arrived) return;
    // Waiting work stays queued, so a later arrival still runs it.
    part->failure = why.empty() ? "the download failed" : why;
}

const std::string& ResourceParts::failure(const std::string& name) const {
    const Part* part = find(name);
    return part ? part->failure : kNoFailure;
}

void ResourceParts::whenPresent(const std::string& name, std::function<void()> work) {
    Part* part = find(name);
    if (!part || part->arrived) {
        work();
        return;
    }
    part->waiting.push_back(std::move(work));
}

void ResourceParts::wait(const std::string& name) {
    if (!isPresent(name) && _onWait) _onWait(name);
}

void ResourceParts::retry(const std::string& name) {
    Part* part = find(name);
    if (!part || part->arrived) return;
    // Cleared before the handler runs, so a failure it reports at once is kept.
    part->failure.clear();
    if (_onRetry) _onRetry(name);
}

void ResourceParts::reset() {
    // Work still waiting is dropped without being run.
    _parts.clear();
    _onWait = nullptr;
    _onRetry = nullptr;
}

}  // namespace engine
