/*
 * Keeps one texture per name, so a picture is read and decoded again only after its entry is gone.
 * Both addImage overloads look the key up first and end in insert, the one place that fills the
 * map. The pointers handed out are borrowed: a caller that keeps one must hold its own reference,
 * or a later removal may destroy it.
 */
#include "engine/resource/TextureCache.h"

#include <iterator>

#include "engine/core/Log.h"
#include "engine/resource/FileUtils.h"

namespace engine {

TextureCache& TextureCache::shared() {
    static TextureCache instance;
    return instance;
}

Texture* TextureCache::addImage(const std::string& name) {
    if (Texture* cached = getTextureForKey(name)) return cached;
    if (!FileUtils::shared().isFileExist(name)) {
        // insert reports true only for a name not yet in the set, so repeated failures stay quiet
        // until a successful load erases the name.
        if (_reportedMissing.insert(name).second) log("missing picture: %s", name.c_str());
        return nullptr;
    }
    // Not autoreleased: the cache's reference is the only one, so unused means a count of 1.
    const RefPtr<Image> image = make<Image>();
    if (!image->initWithImageFile(name)) return nullptr;
    return insert(image.get(), name);
}

Texture* TextureCache::addImage(Image* image, const std::string& key) {
    if (Texture* cached = getTextureForKey(key)) return cached;
    if (!image) return nullptr;
    return insert(image, key);
}

Texture* TextureCache::insert(Image* image, const std::string& key) {
    const RefPtr<Texture> texture = make<Texture>();
    // A failed upload leaves no entry, so the next call with this key starts afresh.
    if (!texture->initWithImage(image)) return nullptr;
    texture->setKey(key);
    _reportedMissing.erase(key);
    return (_textures[key] = texture).get();
}

Texture* TextureCache::getTextureForKey(const std::string& key) const {
    auto found = _textures.find(key);
    return found == _textures.end() ? nullptr : found->second.get();
}

void TextureCache::removeTexture(Texture* texture) {
    for (auto it = _textures.begin(); it != _textures.end(); ++it) {
        if (it->second.get() == texture) {
            // Erasing invalidates the iterator, so the loop must end here.
            _textures.erase(it);
            return;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& key) {
    _textures.erase(key);
}

void TextureCache::removeAllTextures() {
    // Destructors may call back into the cache; let them see it already empty.
    std::unordered_map<std::string, RefPtr<Texture>> textures;
    textures.swap(_textures);
}

void TextureCache::removeUnusedTextures() {
    for (auto it = _textures.begin(); it != _textures.end();) {
        // A count of 1 is the map's own reference; erase returns the next valid iterator, which
        // keeps the loop going.
        it = it->second->getReferenceCount() == 1 ? _textures.erase(it) : std::next(it);
    }
}

}  // namespace engine
