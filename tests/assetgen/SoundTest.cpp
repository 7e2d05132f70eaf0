// Every sound decodes, is audible and stays within its time limit.

#include "Inventory.h"
#include "ResourceFiles.h"

#include <mpg123.h>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>

namespace fs = std::filesystem;

namespace {

// Levels are fractions of 16-bit full scale, taken over the samples of all channels together.
struct Decoded {
    long rate = 0;
    size_t samples = 0;  // per channel
    double peak = 0;     // 0 … 1
    double rms = 0;
};

// Lets unique_ptr release the decoder on every return path of decode, the early failures included.
struct HandleDeleter {
    void operator()(mpg123_handle* h) const {
        mpg123_close(h);
        mpg123_delete(h);
    }
};

// Decodes the whole file in blocks and gathers its length and loudness on the way, without keeping
// the samples. On failure it returns false with the reason in error, and out may be partly filled.
bool decode(const std::string& path, Decoded& out, std::string& error) {
    // A static local is initialised once, on the first call, so the library is set up before the
    // first handle is made.
    static const int init = mpg123_init();
    (void)init;
    int err = MPG123_OK;
    std::unique_ptr<mpg123_handle, HandleDeleter> h(mpg123_new(nullptr, &err));
    if (!h) {
        error = "mpg123_new failed";
        return false;
    }
    mpg123_param(h.get(), MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    if (mpg123_open(h.get(), path.c_str()) != MPG123_OK) {
        error = "cannot open " + path;
        return false;
    }
    int channels = 0, encoding = 0;
    if (mpg123_getformat(h.get(), &out.rate, &channels, &encoding) != MPG123_OK) {
        error = "no MP3 format in " + path;
        return false;
    }
    // Clearing the accepted formats and then allowing just this one pins the output to signed
    // 16-bit samples. The buffer of shorts and the division by 32768 below rely on that.
    mpg123_format_none(h.get());
    mpg123_format(h.get(), out.rate, channels, MPG123_ENC_SIGNED_16);
    std::vector<short> buffer(8192);
    double sumSquares = 0;
    size_t total = 0;
    for (;;) {
        size_t bytes = 0;
        int rc = mpg123_read(h.get(), reinterpret_cast<unsigned char*>(buffer.data()), buffer.size() * sizeof(short), &bytes);
        // The block is counted before the return code is looked at, because the read that reports
        // the end, or a format change, may still have delivered bytes.
        for (size_t i = 0; i < bytes / sizeof(short); ++i) {
            // Maps -32768 to -1 and 16384 to 0.5.
            double v = buffer[i] / 32768.0;
            out.peak = std::max(out.peak, std::fabs(v));
            sumSquares += v * v;
        }
        total += bytes / sizeof(short);
        if (rc == MPG123_DONE) break;
        // A format notice is not a failure, so the loop goes on reading.
        if (rc != MPG123_OK && rc != MPG123_NEW_FORMAT) {
            error = std::string("decoding failed: ") + mpg123_plain_strerror(rc);
            return false;
        }
    }
    // The total runs over interleaved channels: 88200 values in stereo are 44100 samples per
    // channel, one second at 44100 Hz. An empty stream gives an rms of 0 instead of a division by
    // zero.
    out.samples = total / std::max(1, channels);
    out.rms = total ? std::sqrt(sumSquares / static_cast<double>(total)) : 0;
    return true;
}

// The house limit: combo call-outs may run to 2 s, every other effect to 1.5 s.
double limitFor(const std::string& name) {
    // Both conditions must hold, so a name with "combo" in it but no leading X gets 1.5 s.
    bool combo = name[0] == 'X' && name.find("combo") != std::string::npos;
    return combo ? 2.0 : 1.5;
}

}  // namespace

TEST(Sounds, EachDecodesIsAudibleAndShort) {
    // Pins the count, so that a shortened or empty inventory cannot pass by looping over fewer
    // sounds.
    ASSERT_EQ(assetgen::soundInventory().size(), 26u);
    for (const assetgen::SoundItem& sound : assetgen::soundInventory()) {
        SCOPED_TRACE(sound.name);
        Decoded d;
        std::string error;
        ASSERT_TRUE(decode((fs::path(assetgen_test::resourcesDir()) / "sound" / sound.name).string(), d, error)) << error;
        ASSERT_GT(d.rate, 0);
        const double seconds = double(d.samples) / double(d.rate);
        EXPECT_GT(seconds, 0.03);
        EXPECT_LE(seconds, limitFor(sound.name));
        // Normalised near full scale; a silent or broken synth falls far below.
        EXPECT_GT(d.peak, 0.5);
        EXPECT_GT(d.rms, 0.02);
    }
}

TEST(Sounds, ComboJinglesGrowLongerWithTheLevel) {
    const char* order[] = {"Xcombo.mp3", "Xsupercombo.mp3", "Xcambriancombo.mp3", "Xtriassiccombo.mp3",
                           "Xjurassiccombo.mp3", "Xcretaceouscombo.mp3", "Xdynamitecombo.mp3"};
    // Starting from zero makes the first jingle prove that it has samples at all. The comparison
    // is strict, so two jingles of equal length fail.
    size_t previous = 0;
    for (const char* name : order) {
        Decoded d;
        std::string error;
        ASSERT_TRUE(decode((fs::path(assetgen_test::resourcesDir()) / "sound" / name).string(), d, error)) << error;
        EXPECT_GT(d.samples, previous) << name;
        previous = d.samples;
    }
}
