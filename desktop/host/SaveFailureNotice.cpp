/*
 * Turns a stream of save results into one toast per run of failures: fail, fail, success, fail
 * shows two toasts, not three.
 */
#include "desktop/host/SaveFailureNotice.h"

#include "desktop/host/Toast.h"
#include "engine/core/Log.h"

namespace desktop {

void SaveFailureNotice::report(bool saved) {
    if (saved) {
        if (_told) engine::logAt(engine::LogLevel::INFO, "desktop host: saving works again");
        _told = false;
        return;
    }
    if (_told) return;
    _told = true;
    engine::log("desktop host: told the player: %s", kText);
    showToast(kText);
}

}  // namespace desktop
