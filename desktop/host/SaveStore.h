#pragma once

#include <optional>
#include <string>

namespace desktop {

// The host's key-value store of texts (the enciphered save under "data", and any value the game
// saves by key): one file per key in <data dir>/store, written atomically. Keys are the game's,
// so they are encoded into safe file names: no key can name a file outside the store.
class SaveStore {
public:
    explicit SaveStore(std::string directory);

    bool save(const std::string& key, const std::string& text);
    // The text saved under the key; nullopt when nothing was saved (or it cannot be read).
    std::optional<std::string> load(const std::string& key) const;

    // Whether a file stands under the key, readable or not.
    bool holds(const std::string& key) const;
    // Moves the key's file aside as "<file>.damaged" (replacing an older one), so that what the
    // game saves next does not overwrite it; false, logged, when it cannot be moved.
    bool keepAside(const std::string& key) const;

    // The file that holds a key's text; empty when the key is too long to be stored.
    std::string pathForKey(const std::string& key) const;

    static constexpr size_t kMaxFileNameLength = 240;

private:
    std::string _directory;
};

}  // namespace desktop
