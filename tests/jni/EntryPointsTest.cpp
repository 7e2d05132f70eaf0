/*
 * Raises calls from a Java host and checks what arrives in the game: events with their text, the
 * device description and downloaded pictures. A listener on the game's event channel copies what
 * it hears into `heard`, together with the thread it ran on. Calls made on the main thread are
 * heard before they return, unless queueing is switched on; a worker's event waits for
 * `runFrame()`. The game thread, the channel and the device information are process-wide, so the
 * fixture resets them around each test.
 */
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "JavaHost.h"
#include "engine/core/Clock.h"
#include "engine/director/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListener.h"
#include "engine/resource/TextureCache.h"
#include "game/host/GameThread.h"
#include "game/online/DeviceInfo.h"
#include "game/scenes/base/CommonFunction.h"
#include "game/scenes/base/GameBaseLayer.h"
#include "game/scenes/base/GameEventId.h"

namespace {

struct HeardEvent {
    int id;
    // An owned copy, so it stays valid after the event has been delivered. No value means Java
    // gave no text, which is different from an empty text.
    std::optional<std::string> payload;
    std::thread::id thread;
};

// Java calls the game's four entry points; a listener on the host event channel hears what
// reaches the game, and on which thread.
class EntryPoints : public jnitest::JvmTest {
protected:
    EntryPoints() : JvmTest(jnitest::HostKind::FULL) {}

    void SetUp() override {
        JvmTest::SetUp();
        // A skip in the base `SetUp()` only returns from that function, so it has to be checked
        // here before the engine is touched.
        if (IsSkipped()) return;
        engine::Clock::useSimulatedTime();
        director().reset();
        CommonFunction::resetChannel();
        // With queueing off, an event raised on the game thread goes straight to the listener.
        CommonFunction::SetEventReceiveState(false);
        _listener = director().getEventDispatcher()->addCustomEventListener(
            GLOBAL_GAME_EVENT, [this](engine::EventCustom* event) {
                const auto* data = static_cast<const GameEventData*>(event->getUserData());
                heard.push_back({data->id,
                                 data->payload ? std::optional<std::string>(data->payload) : std::nullopt,
                                 std::this_thread::get_id()});
            });
        // The director's reset dropped the library's own request to learn the game thread.
        GameThread::learnAtNextFrame();
        // Run on the test's own thread, this frame makes it the game thread before a test raises
        // anything.
        runFrame();
    }
    void TearDown() override {
        // GoogleTest runs `TearDown()` even after a skipped `SetUp()`, when there is no listener
        // yet. It must go before the fixture does, because its callback writes to `heard`.
        if (_listener) director().getEventDispatcher()->removeEventListener(_listener);
        director().reset();
        CommonFunction::resetChannel();
        GameBaseLayer::setDeviceInfo(nullptr);
        engine::TextureCache::shared().removeAllTextures();
        engine::Clock::useRealTime();
        JvmTest::TearDown();
    }

    static engine::Director& director() { return *engine::Director::getInstance(); }
    static void runFrame() { director().mainLoop(1.0f / 60); }

    std::vector<HeardEvent> heard;
    const std::thread::id mainThread = std::this_thread::get_id();

private:
    engine::EventListenerCustom* _listener = nullptr;
};

// Ten thousand rounds of ASCII, Vietnamese and an egg outside the BMP, in both encodings.
std::u16string longJavaText() {
    // The egg takes two UTF-16 units, a surrogate pair, and must become one four-byte UTF-8
    // sequence. JNI's modified UTF-8 would write it as two three-byte halves, so the comparison
    // with `longUtf8Text()` tells them apart.
    std::u16string text;
    for (int i = 0; i < 10000; ++i) text += u"egg Trứng \U0001F95A ";
    return text;
}
std::string longUtf8Text() {
    std::string text;
    for (int i = 0; i < 10000; ++i) text += "egg Trứng 🥚 ";
    return text;
}

TEST_F(EntryPoints, EventsReachTheChannelAtOnceWithTheirPayloads) {
    struct Case {
        const char* what;
        std::optional<std::u16string> javaData;  // nullopt with oneArgument: the (int) form
        bool oneArgument;
        int id;
        std::optional<std::string> payload;
    };
    // Null and empty text must stay distinct. A surrogate without its partner has no UTF-8 form,
    // so U+FFFD, the bytes EF BF BD, takes its place and the "x" after it survives.
    const Case cases[] = {
        {"the one-argument form", std::nullopt, true, 8, std::nullopt},
        {"a null text", std::nullopt, false, 11, std::nullopt},
        {"an empty text", u"", false, 1, ""},
        {"a push token", u"tok:\u00e9", false, 17, "tok:é"},
        {"a long UTF-8 text", longJavaText(), false, 200, longUtf8Text()},
        {"an id without a handler", u"x", false, 3, "x"},
        {"a lone surrogate", std::u16string{char16_t(0xD800), u'x'}, false, 4, "\xEF\xBF\xBDx"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        heard.clear();
        if (c.oneArgument) {
            jnitest::raise(c.id);
        } else {
            jnitest::raise(c.id, c.javaData);
        }
        ASSERT_EQ(heard.size(), 1u);  // synchronously, on the calling (main) thread
        EXPECT_EQ(heard[0].id, c.id);
        EXPECT_EQ(heard[0].payload.has_value(), c.payload.has_value());
        if (c.payload && heard[0].payload) {
            EXPECT_EQ(heard[0].payload->size(), c.payload->size());
            // Compared inside `EXPECT_TRUE`, so a mismatch does not print the very long text; the
            // sizes above give a first hint.
            EXPECT_TRUE(*heard[0].payload == *c.payload);
        }
        EXPECT_EQ(heard[0].thread, mainThread);
    }
}

TEST_F(EntryPoints, EventsRaisedWhileQueueingWaitForTheNextScene) {
    CommonFunction::SetEventReceiveState(true);
    jnitest::raise(10, u"25");
    jnitest::raise(11);
    EXPECT_TRUE(heard.empty());
    // Switching queueing off delivers the waiting events at once and in the order raised, with no
    // frame in between.
    CommonFunction::SetEventReceiveState(false);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].payload, "25");
    EXPECT_EQ(heard[1].id, 11);
}

TEST_F(EntryPoints, AJavaWorkerThreadsEventReachesTheGameThreadAtTheNextFrame) {
    jnitest::raiseFromWorker(10, u"25");
    // Nothing is heard until the main thread runs a frame. Delivery there is also why `heard`
    // needs no lock.
    EXPECT_TRUE(heard.empty());
    runFrame();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].id, 10);
    EXPECT_EQ(heard[0].payload, "25");
    EXPECT_EQ(heard[0].thread, mainThread);
}

TEST_F(EntryPoints, TheDeviceDescriptionIsStoredAndABadOneIgnored) {
    jnitest::updateDeviceInfo(
        u"{\"platform\":\"android\",\"UID\":\"u-1\",\"deviceName\":\"M\u00e1y \U0001F95A\",\"timeZone\":7}");
    ASSERT_NE(GameBaseLayer::deviceInfo, nullptr);
    EXPECT_EQ(GameBaseLayer::deviceInfo->getPlatform(), "android");
    EXPECT_EQ(GameBaseLayer::deviceInfo->getDeviceId(), "u-1");
    EXPECT_EQ(GameBaseLayer::deviceInfo->getDeviceName(), "Máy 🥚");
    EXPECT_EQ(GameBaseLayer::deviceInfo->getTimeZone(), 7);

    // Comparing the pointer shows that the stored object was kept, not rebuilt with equal
    // contents, when the JSON is broken or null.
    const DeviceInfo* stored = GameBaseLayer::deviceInfo;
    jnitest::updateDeviceInfo(u"{not json");
    jnitest::updateDeviceInfo(std::nullopt);
    EXPECT_EQ(GameBaseLayer::deviceInfo, stored);
    EXPECT_EQ(GameBaseLayer::deviceInfo->getDeviceId(), "u-1");
    EXPECT_TRUE(heard.empty());
}

TEST_F(EntryPoints, ADownloadedPictureGoesIntoTheTextureCacheWithEvent6) {
    const char16_t* url = u"https://cdn.example/apps/\u00e9gg.png";
    // The same address in UTF-8: the converted text serves both as the cache key and as the
    // event's payload.
    const std::string key = "https://cdn.example/apps/égg.png";
    engine::TextureCache& cache = engine::TextureCache::shared();

    jnitest::completeDownload(jnitest::png(3, 2, 0xFF2050A0u), url);
    engine::Texture* first = cache.getTextureForKey(key);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getPixelsWide(), 3);
    EXPECT_EQ(first->getPixelsHigh(), 2);
    // The colour is given as ARGB, so 0xFF2050A0 reads as red 0x20, green 0x50, blue 0xA0 and full
    // alpha. The pixel checked is the last one of the 3 by 2 picture.
    EXPECT_EQ(first->getImage()->pixelAt(2, 1), (engine::Color4B{0x20, 0x50, 0xA0, 0xFF}));

    // The same address again replaces the picture and tells the game again.
    jnitest::completeDownload(jnitest::png(5, 4, 0xFF000000u), url);
    // Looked up again because the first texture may be gone once its entry is replaced; `first`
    // should not be used from here on.
    engine::Texture* second = cache.getTextureForKey(key);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getPixelsWide(), 5);

    // Bytes that are no picture, or none at all, still end in event 6, with nothing cached.
    jnitest::completeDownload(std::string("not a picture"), url);
    // A failed download also removes the 5 by 4 picture that was cached under the same address.
    EXPECT_EQ(cache.getTextureForKey(key), nullptr);
    jnitest::completeDownload(std::nullopt, u"https://cdn.example/none.png");

    // Four downloads, four events: success, replacement, unreadable bytes and no bytes are
    // announced alike, so a receiver must look in the cache to learn whether there is a picture.
    ASSERT_EQ(heard.size(), 4u);
    for (const HeardEvent& event : heard) {
        EXPECT_EQ(event.id, 6);
        EXPECT_EQ(event.thread, mainThread);
    }
    EXPECT_EQ(heard[0].payload, key);
    EXPECT_EQ(heard[2].payload, key);
    EXPECT_EQ(heard[3].payload, "https://cdn.example/none.png");
}

}  // namespace
