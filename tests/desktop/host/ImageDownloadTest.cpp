/*
 * Checks that a picture requested through the bridge counts as loaded only if its bytes can be
 * decoded. A loopback server plays prepared answers while the test steps frames and waits for the
 * event that reports each result. A loaded picture is then found in the shared texture cache under
 * its URL.
 */
#include <chrono>
#include <thread>

#include "HostTestSupport.h"
#include "desktop/host/DataFiles.h"
#include "engine/platform/ImageDecoder.h"
#include "engine/platform/PngWriter.h"
#include "engine/render/Image.h"
#include "engine/resource/TextureCache.h"
#include "tests/engine/network/LoopbackHttpServer.h"

namespace desktop::testing {
namespace {

using engine::testing::LoopbackHttpServer;
using Events = std::vector<HeardEvent>;

// Saves a small picture and returns the bytes of the file. The 16 raw bytes are 2 × 2 pixels of
// four bytes each. The directory of the path must already exist, which is why the test creates it
// first.
std::string pngBytes(const std::string& path) {
    engine::RefPtr<engine::Image> image =
        engine::Image::createWithRawData(2, 2, std::vector<uint8_t>(16, 200));
    EXPECT_TRUE(engine::savePng(*image, path));
    return *readTextFile(path);
}

class ImageDownload : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        engine::installImageDecoder();
    }
    // The transfer uses a real socket, so simulated frames alone cannot bound the wait: it ends
    // after ten real seconds, with short sleeps that give the transfer time. The count is the
    // total heard so far, not the number of new events.
    bool runFramesUntilHeard(size_t count) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (heard.size() < count && std::chrono::steady_clock::now() < deadline) {
            runFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return heard.size() >= count;
    }
};

TEST_F(ImageDownload, OnlyADecodablePictureCountsAsLoaded) {
    std::filesystem::create_directories(config.dataDir);
    const std::string png = pngBytes(config.dataDir + "/icon.png");
    // The answers stand in the order of the requests. The fourth URL names a port that refuses
    // connections, so it needs none.
    LoopbackHttpServer server({
        {LoopbackHttpServer::response(200, "OK", png, "Content-Type: image/png\r\n")},
        {LoopbackHttpServer::response(200, "OK", "<html>sign in to the wifi</html>")},
        {LoopbackHttpServer::response(404, "Not Found", "")},
    });
    startHost();
    const std::string good = server.url("/icons/a.png");
    const std::string portal = server.url("/icons/b.png");
    const std::string missing = server.url("/icons/c.png");
    const std::string refused =
        "http://127.0.0.1:" + std::to_string(LoopbackHttpServer::refusedPort()) + "/d.png";

    for (const std::string& url : {good, portal, missing, refused}) {
        NativeHelper::loadImageFromUrl(url.c_str());
        // Waiting for each result before asking for the next keeps the events in the order of the
        // URLs.
        ASSERT_TRUE(runFramesUntilHeard(heard.size() + 1)) << url;
    }
    EXPECT_EQ(heard, (Events{{SUCCESS_LOAD_IMAGE, good},
                             {FAIL_LOAD_IMAGE, portal},
                             {FAIL_LOAD_IMAGE, missing},
                             {FAIL_LOAD_IMAGE, refused}}));
    EXPECT_NE(engine::TextureCache::shared().getTextureForKey(good), nullptr);
    // The cache is shared by the whole process, so the picture is taken out again for the tests
    // that follow.
    engine::TextureCache::shared().removeTextureForKey(good);
}

TEST_F(ImageDownload, AnEmptyUrlFailsAtTheNextFrame) {
    startHost();
    NativeHelper::loadImageFromUrl("");
    // The failure must not arrive inside the call itself, only once a frame has run.
    EXPECT_TRUE(heard.empty());
    runFrames(1);
    EXPECT_EQ(heard, (Events{{FAIL_LOAD_IMAGE, ""}}));
}

}  // namespace
}  // namespace desktop::testing
