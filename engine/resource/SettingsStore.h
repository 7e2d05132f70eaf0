#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>

namespace engine {

// Small typed values by key, kept in one XML file. Changes live in memory until flush(), which
// replaces the file atomically. A damaged file is moved aside (FILE.damaged, the newest one) and
// the store starts from defaults; nothing a file holds can crash it. A file past kMaxFileBytes
// counts as damaged (it is never read whole into memory), and flush() refuses to write one.
class SettingsStore {
  public:
    // The writable path's settings.xml, opened on first use.
    static SettingsStore& shared();
    explicit SettingsStore(std::string filePath);

    // A value stored under another type is converted where that makes sense (an int read as a
    // float, "12" read as an int); otherwise the default comes back.
    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    float getFloatForKey(const std::string& key, float defaultValue = 0);
    double getDoubleForKey(const std::string& key, double defaultValue = 0);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "");

    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setFloatForKey(const std::string& key, float value);
    void setDoubleForKey(const std::string& key, double value);
    void setStringForKey(const std::string& key, const std::string& value);
    void deleteValueForKey(const std::string& key);
    bool hasValueForKey(const std::string& key);

    // Writes every value; false when the file could not be replaced (the old one stays).
    bool flush();
    // Hears every flush's outcome, so that the host can tell the player of a failed one; null stops.
    void setFlushObserver(std::function<void(bool written)> observer) { _flushObserver = std::move(observer); }

    // Settings are a handful of short values; far more is a damaged or foreign file.
    static constexpr size_t kMaxFileBytes = 1u << 20;

    // Forgets unflushed changes and reads `filePath` on next use.
    void setFilePathForTesting(std::string filePath);
    const std::string& getFilePath() const { return _filePath; }

    enum class Type { Bool, Integer, Float, Double, String };
    struct Value {
        Type type = Type::String;
        std::string text;  // canonical text of the value
    };

  private:
    void ensureLoaded();
    bool load();
    bool writeFile();
    void setDamaged(const std::string& reason);
    const Value* find(const std::string& key);
    void set(const std::string& key, Type type, std::string text);

    std::string _filePath;
    bool _loaded = false;
    std::map<std::string, Value> _values;
    std::function<void(bool)> _flushObserver;
};

}  // namespace engine
