// The desktop program: checks the command line and the script, opens the window (or the
// headless target), installs the desktop host services and runs the game.

#include <csignal>
#include <filesystem>
#include <memory>
#include <string>

#include "desktop/driver/LaunchPlan.h"
#include "desktop/driver/Session.h"
#include "desktop/host/DesktopHost.h"
#include "engine/core/Log.h"

#ifndef OVIVOLLEY_DEFAULT_RESOURCES
#define OVIVOLLEY_DEFAULT_RESOURCES ""
#endif

namespace {

// A replay must not open the user's browser or overwrite their clipboard.
class HeadlessDesktop : public desktop::DesktopSystem {
public:
    bool copyToClipboard(const std::string&) override { return decline("clipboard"); }
    bool openUrl(const std::string& url) override { return decline(("opening " + url).c_str()); }

private:
    static bool decline(const std::string& what) {
        engine::logAt(engine::LogLevel::INFO, "headless run: no %s", what.c_str());
        return false;
    }
};

using Host = desktop::DesktopHost;

// The only place the driver hands over to desktop/host.
std::unique_ptr<Host> installDesktopHost(const driver::LaunchPlan& plan) {
    desktop::DesktopHostConfig config;
    config.dataDir = plan.dirs.dataDir;
    config.configDir = std::filesystem::path(plan.dirs.configFile).parent_path().string();
    config.playerName = plan.options.playerName;
    std::unique_ptr<desktop::DesktopSystem> system;
    if (plan.options.headless) {
        system = std::make_unique<HeadlessDesktop>();
    } else {
        system = std::make_unique<desktop::SystemDesktop>();
    }
    auto host = std::make_unique<Host>(std::move(config), std::move(system));
    host->install();
    return host;
}

}  // namespace

int main(int argc, char** argv) {
    // Past a file-size limit (ulimit -f) a write raises SIGXFSZ, which would kill the game; ignored,
    // the write fails with EFBIG and the save's failure path tells the player, as on a full disk.
    signal(SIGXFSZ, SIG_IGN);
    driver::LaunchPlan plan;
    if (const int status = driver::prepareLaunch(argc, argv, OVIVOLLEY_DEFAULT_RESOURCES, plan);
        status >= 0) {
        return status;
    }
    const std::string temporaryDataDir = plan.temporaryDataDir;
    const bool verifying = plan.options.verify;
    int status = driver::EXIT_RUN_FAILED;
    {
        // Declared first so it outlives the session: scenes may still call the host while they end.
        std::unique_ptr<Host> host;
        driver::Session session(std::move(plan));
        if (session.open()) {
            // A verified replay gets no answers but its recorded ones: no host at all, so every
            // call of the game into the host is a no-op.
            if (!verifying) host = installDesktopHost(session.plan());
            status = session.run([&host] {
                if (host) host->sendStartupInfo();
            });
        }
    }
    if (!temporaryDataDir.empty()) {
        std::error_code error;
        std::filesystem::remove_all(temporaryDataDir, error);
    }
    return status;
}
