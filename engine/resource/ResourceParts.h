#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

// The parts a platform delivers its resources in, one after another (the browser downloads them
// while the game runs). A scene asks whether its part is here before it opens files of it. With
// nothing declared every part is present: a platform that has all its files from the start
// declares none. A part's name is the platform's and the game's shared word for a set of files.
class ResourceParts {
public:
    static ResourceParts& shared();

    // A part still to come, with no progress yet. Declaring one that has arrived changes nothing.
    void declare(const std::string& name);
    bool isDeclared(const std::string& name) const;
    // True when its files are readable: arrived, or never declared.
    bool isPresent(const std::string& name) const;

    // How much of it has come, 0…1 (1 once present); a failed download keeps its fraction.
    float progress(const std::string& name) const;
    void setProgress(const std::string& name, float fraction);
    // Its files are in place: clears any failure, then runs what waited for it, in order.
    void markArrived(const std::string& name);

    // The platform gave up on a download for now (it retries on its own): why, for the player.
    void markFailed(const std::string& name, const std::string& why);
    // Empty unless the last attempt failed.
    const std::string& failure(const std::string& name) const;

    // Runs `work` now when the part is present, else once it arrives.
    void whenPresent(const std::string& name, std::function<void()> work);

    // A scene waits for the part: the platform may hurry it or tell the player why it is late.
    void setWaitHandler(std::function<void(const std::string& name)> handler) {
        _onWait = std::move(handler);
    }
    void wait(const std::string& name);
    // The player asked to try a failed part again.
    void setRetryHandler(std::function<void(const std::string& name)> handler) {
        _onRetry = std::move(handler);
    }
    void retry(const std::string& name);

    // Back to nothing declared, for tests.
    void reset();

private:
    struct Part {
        std::string name;
        bool arrived = false;
        float fraction = 0;
        std::string failure;
        std::vector<std::function<void()>> waiting;
    };

    ResourceParts() = default;
    Part* find(const std::string& name);
    const Part* find(const std::string& name) const;

    std::vector<Part> _parts;
    std::function<void(const std::string&)> _onWait;
    std::function<void(const std::string&)> _onRetry;
};

}  // namespace engine
