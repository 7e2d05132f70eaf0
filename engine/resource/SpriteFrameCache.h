#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/RefPtr.h"
#include "engine/render/Texture.h"
#include "engine/resource/SpriteFrame.h"
#include "engine/resource/SpriteSheet.h"

namespace engine {

// Sprite frames by name, loaded from plist sheets. A name given twice keeps the later frame.
// Failures log one line naming the sheet and the reason, and leave the cache as it was.
class SpriteFrameCache {
  public:
    static SpriteFrameCache& shared();

    // Reads the sheet through FileUtils and its texture through the shared TextureCache: the
    // sheet's textureFileName beside the sheet, else the sheet's name with ".png".
    // A sheet already loaded is not read again.
    bool addSpriteFramesWithFile(const std::string& plist);
    bool addSpriteFramesWithFile(const std::string& plist, Texture* texture);
    // `sourceName` names the sheet in logs and for removeSpriteFramesFromFile.
    bool addSpriteFramesWithData(std::string_view xml, Texture* texture, const std::string& sourceName);
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);

    SpriteFrame* getSpriteFrameByName(const std::string& name) const;  // null when missing

    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFramesFromFile(const std::string& plist);
    // Drops the frames nobody but the cache holds.
    void removeUnusedSpriteFrames();
    void removeAllSpriteFrames();
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;
    size_t size() const { return _frames.size(); }

    SpriteFrameCache() = default;

  private:
    struct Entry {
        RefPtr<SpriteFrame> frame;
        std::string sheet;  // "" for frames added one by one
    };

    bool addFrames(const SpriteSheetData& sheet, Texture* texture, const std::string& sourceName);
    void erase(std::unordered_map<std::string, Entry>::iterator entry);

    std::unordered_map<std::string, Entry> _frames;
    // Sheets whose frames are all still here; losing one makes the sheet loadable again.
    std::unordered_set<std::string> _loadedSheets;
};

}  // namespace engine
