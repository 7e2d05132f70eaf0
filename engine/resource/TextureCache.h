#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/RefPtr.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"

namespace engine {

// Textures by name, each decoded once. The cache holds one reference to each; what others
// still use survives removal from the cache.
class TextureCache {
  public:
    static TextureCache& shared();

    // Resolves through FileUtils and decodes on first use. A missing file gives null and logs
    // "missing picture: NAME" once per name; it is looked for again on the next call.
    Texture* addImage(const std::string& name);
    // A texture for pixels made in memory; an existing key keeps its texture (remove it first to replace).
    Texture* addImage(Image* image, const std::string& key);
    Texture* getTextureForKey(const std::string& key) const;

    void removeTexture(Texture* texture);
    void removeTextureForKey(const std::string& key);
    void removeAllTextures();
    // Drops the textures nobody but the cache holds.
    void removeUnusedTextures();
    size_t size() const { return _textures.size(); }

    TextureCache() = default;

  private:
    Texture* insert(Image* image, const std::string& key);

    std::unordered_map<std::string, RefPtr<Texture>> _textures;
    std::unordered_set<std::string> _reportedMissing;
};

}  // namespace engine
