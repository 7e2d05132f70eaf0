/*
 * Keeps sprite frames by name and remembers which sheets are completely present. A sheet is
 * parsed, its texture is found or taken from the caller, its rectangles are compared with that
 * texture, and only then do its frames enter the map. Each entry carries its sheet's name, so that
 * dropping a frame, or replacing it from elsewhere, can strike that sheet from the loaded set; a
 * later load by file then reads it again instead of returning early.
 */
#include "engine/resource/SpriteFrameCache.h"

#include <iterator>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/resource/FileUtils.h"
#include "engine/resource/TextureCache.h"

namespace engine {
namespace {

// Keeps the trailing slash so that a file name can be appended directly: "ui/hero.plist" gives
// "ui/", and a path without a slash gives "".
std::string directoryPart(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

std::string withPngExtension(const std::string& path) {
    const size_t dot = path.find_last_of('.');
    const size_t slash = path.find_last_of('/');
    // A dot counts only after the last slash. "ui/hero.plist" becomes "ui/hero.png", while
    // "ui.v2/hero" has its dot in the directory and becomes "ui.v2/hero.png".
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (hasExtension ? path.substr(0, dot) : path) + ".png";
}

// In order of preference. The last candidate is added unconditionally, so the list is never empty
// and callers may use front().
std::vector<std::string> textureCandidates(const std::string& plist, const SpriteSheetData& sheet) {
    std::vector<std::string> candidates;
    if (!sheet.textureFileName.empty()) candidates.push_back(directoryPart(plist) + sheet.textureFileName);
    candidates.push_back(withPngExtension(plist));
    return candidates;
}

std::optional<SpriteSheetData> readSheetFile(const std::string& plist) {
    std::optional<std::string> xml = FileUtils::shared().readFile(plist);
    if (!xml) {
        log("sprite sheet %s: file not found or unreadable", plist.c_str());
        return std::nullopt;
    }
    SpriteSheetData sheet;
    std::string error;
    if (!parseSpriteSheet(*xml, sheet, &error)) {
        log("sprite sheet %s: %s", plist.c_str(), error.c_str());
        return std::nullopt;
    }
    return sheet;
}

// The sheet's rectangles must also fit the texture actually loaded, or sprites would sample
// beyond its edges.
bool framesFitTexture(const SpriteSheetData& sheet, const Texture& texture, const std::string& sourceName) {
    // Only the right and bottom edges are compared here; parseSpriteSheet has already refused
    // negative positions and sizes. A rotated 30 x 50 frame at x 80 reaches 80 + 50 = 130 and
    // fails in a texture 128 wide, though its unrotated width would end at 110.
    const Size pixels = texture.getContentSizeInPixels();
    for (const SpriteSheetFrame& frame : sheet.frames) {
        const Rect occupied = occupiedRectInTexture(frame);
        if (occupied.getMaxX() > pixels.width || occupied.getMaxY() > pixels.height) {
            log("sprite sheet %s: frame %s lies outside its %d x %d texture", sourceName.c_str(),
                frame.name.c_str(), texture.getPixelsWide(), texture.getPixelsHigh());
            return false;
        }
    }
    return true;
}

}  // namespace

SpriteFrameCache& SpriteFrameCache::shared() {
    static SpriteFrameCache instance;
    return instance;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    if (isSpriteFramesWithFileLoaded(plist)) return true;
    std::optional<SpriteSheetData> sheet = readSheetFile(plist);
    if (!sheet) return false;
    for (const std::string& candidate : textureCandidates(plist, *sheet)) {
        // Only a missing file moves on to the next candidate. One that exists but does not load
        // ends the attempt with false.
        if (!FileUtils::shared().isFileExist(candidate)) continue;
        Texture* texture = TextureCache::shared().addImage(candidate);
        if (!texture) {
            log("sprite sheet %s: cannot load its texture %s", plist.c_str(), candidate.c_str());
            return false;
        }
        return addFrames(*sheet, texture, plist);
    }
    log("sprite sheet %s: texture %s not found", plist.c_str(),
        textureCandidates(plist, *sheet).front().c_str());
    return false;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture* texture) {
    // For a sheet already loaded the given texture is not looked at, and the frames keep the one
    // they have.
    if (isSpriteFramesWithFileLoaded(plist)) return true;
    if (!texture) {
        log("sprite sheet %s: no texture given", plist.c_str());
        return false;
    }
    std::optional<SpriteSheetData> sheet = readSheetFile(plist);
    return sheet && addFrames(*sheet, texture, plist);
}

// Does not consult the loaded set, so calling it again with the same source name parses the data
// again and replaces the frames of the same names.
bool SpriteFrameCache::addSpriteFramesWithData(std::string_view xml, Texture* texture,
                                               const std::string& sourceName) {
    if (!texture) {
        log("sprite sheet %s: no texture given", sourceName.c_str());
        return false;
    }
    SpriteSheetData sheet;
    std::string error;
    if (!parseSpriteSheet(xml, sheet, &error)) {
        log("sprite sheet %s: %s", sourceName.c_str(), error.c_str());
        return false;
    }
    return addFrames(sheet, texture, sourceName);
}

bool SpriteFrameCache::addFrames(const SpriteSheetData& sheet, Texture* texture,
                                 const std::string& sourceName) {
    // Checked for the whole sheet before the first insertion, so a refused sheet changes nothing
    // in the cache.
    if (!framesFitTexture(sheet, *texture, sourceName)) return false;
    for (const SpriteSheetFrame& data : sheet.frames) {
        // Not autoreleased: the cache's reference is the only one, so unused means a count of 1.
        const RefPtr<SpriteFrame> frame = make<SpriteFrame>();
        if (!frame->init(texture, data.rectInPixels, data.rotated, data.offsetInPixels,
                         data.sourceSizeInPixels)) {
            continue;
        }
        auto existing = _frames.find(data.name);
        // Taking a name from another sheet leaves that sheet incomplete, so it stops counting as
        // loaded. A name repeated within one sheet just keeps the later frame.
        if (existing != _frames.end() && existing->second.sheet != sourceName)
            _loadedSheets.erase(existing->second.sheet);
        _frames[data.name] = Entry{frame, sourceName};
    }
    _loadedSheets.insert(sourceName);
    return true;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame) return;
    auto existing = _frames.find(name);
    // Going through erase() also strikes the old frame's sheet from the loaded set, so loading
    // that sheet again can bring its own frame back.
    if (existing != _frames.end()) erase(existing);
    _frames.emplace(name, Entry{frame, ""});
}

// The pointer is borrowed. Holding it without a reference does not count as use, and
// removeUnusedSpriteFrames may drop the frame.
SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto found = _frames.find(name);
    return found == _frames.end() ? nullptr : found->second.frame.get();
}

void SpriteFrameCache::erase(std::unordered_map<std::string, Entry>::iterator entry) {
    // Must come before the map erase, which destroys the entry and the sheet name in it.
    _loadedSheets.erase(entry->second.sheet);
    _frames.erase(entry);
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    auto found = _frames.find(name);
    if (found != _frames.end()) erase(found);
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    for (auto it = _frames.begin(); it != _frames.end();) {
        it = it->second.sheet == plist ? _frames.erase(it) : std::next(it);
    }
    _loadedSheets.erase(plist);
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    for (auto it = _frames.begin(); it != _frames.end();) {
        // A count of 1 is the map's own reference. Losing even one frame makes its sheet loadable
        // again.
        if (it->second.frame->getReferenceCount() == 1) {
            _loadedSheets.erase(it->second.sheet);
            it = _frames.erase(it);
        } else {
            ++it;
        }
    }
}

void SpriteFrameCache::removeAllSpriteFrames() {
    // The frames move to a local map and are released when it goes out of scope, after both
    // members are already empty.
    std::unordered_map<std::string, Entry> frames;
    frames.swap(_frames);
    _loadedSheets.clear();
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
    return _loadedSheets.count(plist) > 0;
}

}  // namespace engine
