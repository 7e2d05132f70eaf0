#pragma once

#include <functional>

// The thread that runs the game's frames. A Java host may call the native entry points from any
// of its threads (its UI thread, a download worker), while the game and its host event channel
// live on one thread without locks; the entry points hand their work over through here.
//
// The game thread is learnt from the director itself: it is whichever thread runs the work the
// director is given for its main thread.
class GameThread {
public:
    // Runs `work` at once when called on the game thread, otherwise at the director's next frame.
    static void run(std::function<void()> work);
    // True on the game thread once it has been learnt.
    static bool isCurrent();
    // Learns the game thread at the director's next frame, before any host call needs it.
    static void learnAtNextFrame();

    GameThread() = delete;
};
