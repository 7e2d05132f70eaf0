// Sound effects under SDL's dummy audio driver.
#include <dlfcn.h>

#include <cmath>
#include <cstring>
#include <fstream>

#include "MediaTestSupport.h"
#include "engine/audio/AudioEngine.h"
#include "engine/resource/FileUtils.h"

namespace engine::testing {
namespace {

// Makes a mono sine wave of rate times seconds samples: 22050 Hz for 0.5 s gives 11025. The peak
// of 8000 stays well inside the 16-bit range.
std::vector<int16_t> tone(int sampleRate, double seconds) {
    std::vector<int16_t> samples(static_cast<size_t>(sampleRate * seconds));
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>(8000 * std::sin(i * 0.05));
    return samples;
}

// Writes a 44-byte header followed by mono 16-bit samples. Numbers are copied byte for byte from
// memory, which matches the format's little-endian order only on a little-endian machine.
void writeWav(const std::string& path, const std::vector<int16_t>& samples, int sampleRate) {
    auto u32 = [](std::ofstream& out, uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](std::ofstream& out, uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const auto bytes = static_cast<uint32_t>(samples.size() * 2);
    std::ofstream out(path, std::ios::binary);
    // The RIFF size counts what follows its own field: 36 header bytes plus the data. For 11025
    // samples that is 36 + 22050 = 22086.
    out.write("RIFF", 4), u32(out, 36 + bytes), out.write("WAVEfmt ", 8);
    // The format block is 16 bytes long: type 1 for plain PCM, one channel, then the sample rate.
    u32(out, 16), u16(out, 1), u16(out, 1), u32(out, static_cast<uint32_t>(sampleRate));
    // With one channel of two bytes, a second takes twice the sample rate in bytes and a frame
    // takes 2 bytes of 16 bits.
    u32(out, static_cast<uint32_t>(sampleRate) * 2), u16(out, 2), u16(out, 16);
    out.write("data", 4), u32(out, bytes);
    out.write(reinterpret_cast<const char*>(samples.data()), bytes);
}

// Encodes with the LAME library when it is installed, looked up at run time so that the tests do
// not need it to build. False when it is not there.
bool writeMp3(const std::string& path, const std::vector<int16_t>& samples, int sampleRate) {
    void* lame = dlopen("libmp3lame.so.0", RTLD_NOW);
    if (!lame) return false;
    using Init = void* (*)();
    using SetInt = int (*)(void*, int);
    using Params = int (*)(void*);
    using Encode = int (*)(void*, const short*, const short*, int, unsigned char*, int);
    using Flush = int (*)(void*, unsigned char*, int);
    auto init = reinterpret_cast<Init>(dlsym(lame, "lame_init"));
    auto rate = reinterpret_cast<SetInt>(dlsym(lame, "lame_set_in_samplerate"));
    auto channels = reinterpret_cast<SetInt>(dlsym(lame, "lame_set_num_channels"));
    auto mode = reinterpret_cast<SetInt>(dlsym(lame, "lame_set_mode"));
    auto params = reinterpret_cast<Params>(dlsym(lame, "lame_init_params"));
    auto encode = reinterpret_cast<Encode>(dlsym(lame, "lame_encode_buffer"));
    auto flush = reinterpret_cast<Flush>(dlsym(lame, "lame_encode_flush"));
    auto close = reinterpret_cast<Params>(dlsym(lame, "lame_close"));
    // A missing symbol comes back as null, so all eight are checked before the first one is
    // called.
    bool ok = init && rate && channels && mode && params && encode && flush && close;
    if (ok) {
        void* encoder = init();
        rate(encoder, sampleRate), channels(encoder, 1), mode(encoder, 3 /* MONO */);
        ok = params(encoder) >= 0;
        // The worst-case output size LAME asks for: 1.25 bytes per sample plus 7200. For example,
        // 8000 samples need 17200 bytes.
        std::vector<unsigned char> mp3(samples.size() * 5 / 4 + 7200);
        int size = ok ? encode(encoder, samples.data(), samples.data(), static_cast<int>(samples.size()), mp3.data(),
                               static_cast<int>(mp3.size()))
                      : -1;
        // The encoder holds back its last frames until it is flushed. They go behind the bytes
        // already written, with only the remaining room offered; a negative size is an error and
        // skips this step.
        if (size >= 0) size += flush(encoder, mp3.data() + size, static_cast<int>(mp3.size()) - size);
        close(encoder);
        ok = ok && size > 0;
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the function returns.
        if (ok) std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(mp3.data()), size);
    }
    // Comes after the encoder is closed, because the function pointers lead into this library.
    dlclose(lame);
    return ok;
}

class AudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The drivers have to be chosen before the engine opens its device further down.
        useHeadlessDrivers();
        // FileUtils is shared by the whole process, so its search paths are kept here and put back
        // in TearDown.
        _savedPaths = FileUtils::shared().getSearchPaths();
        FileUtils::shared().setSearchPaths({_dir.path()});
        writeWav(_dir.file("pop.wav"), tone(22050, 0.5), 22050);
        ASSERT_TRUE(audio().init());
        // The engine is a singleton too, and its list of effects may still hold entries from an
        // earlier test.
        audio().clearPlayedEffects();
    }
    void TearDown() override {
        audio().end();
        FileUtils::shared().setSearchPaths(_savedPaths);
    }
    static AudioEngine& audio() { return AudioEngine::shared(); }

    ScratchDir _dir;
    std::vector<std::string> _savedPaths;
};

TEST_F(AudioEngineTest, EffectsPlayManyAtOnceAndAreListed) {
    std::vector<int> ids;
    for (int i = 0; i < 40; ++i) ids.push_back(audio().playEffect("pop.wav", false, 1, (i % 3) - 1.0f, 0.5f));
    // The sound lasts half a second and these checks follow at once, so all 40 should still be
    // playing.
    for (int id : ids) {
        EXPECT_GT(id, 0);
        EXPECT_TRUE(audio().isEffectPlaying(id));
    }
    EXPECT_EQ(audio().playedEffects(), std::vector<std::string>(40, "pop.wav"));
    // Stopping goes by id, so the neighbour that plays the same file must carry on.
    audio().stopEffect(ids[3]);
    EXPECT_FALSE(audio().isEffectPlaying(ids[3]));
    EXPECT_TRUE(audio().isEffectPlaying(ids[4]));
    audio().stopAllEffects();
    EXPECT_FALSE(audio().isEffectPlaying(ids[4]));
    audio().clearPlayedEffects();
    EXPECT_TRUE(audio().playedEffects().empty());
}

// A soak plays thousands of games without a dump: the list keeps only the latest effects.
TEST_F(AudioEngineTest, TheListOfPlayedEffectsKeepsOnlyTheLatest) {
    // Three times the limit makes sure the list has to drop old entries more than once or keep
    // doing so.
    for (size_t i = 0; i < 3 * AudioEngine::kMaxPlayedEffects; ++i) audio().playEffect("pop.wav", false, 1, 0, 0);
    audio().playEffect("later.wav");
    EXPECT_LE(audio().playedEffects().size(), AudioEngine::kMaxPlayedEffects);
    // The bounds leave the trimming free: the list may drop one entry at a time or up to half of
    // them at once. The newest must survive, even though its file does not exist.
    EXPECT_GE(audio().playedEffects().size(), AudioEngine::kMaxPlayedEffects / 2);
    EXPECT_EQ(audio().playedEffects().back(), "later.wav");
    audio().stopAllEffects();
    audio().clearPlayedEffects();
}

TEST_F(AudioEngineTest, LoopPausesResumesAndFollowsTheVolume) {
    const int id = audio().playEffect("pop.wav", true);
    ASSERT_GT(id, 0);
    audio().setEffectsVolume(0.25f);
    EXPECT_FLOAT_EQ(audio().getEffectsVolume(), 0.25f);
    audio().pauseAll();
    SDL_Delay(600);  // longer than the sound: only a loop is still there
    audio().resumeAll();
    EXPECT_TRUE(audio().isEffectPlaying(id));
    audio().stopEffect(id);
    EXPECT_FALSE(audio().isEffectPlaying(id));
}

TEST_F(AudioEngineTest, MissingOrUndecodableSoundLogsOnceAndPlaysNothing) {
    std::ofstream(_dir.file("noise.mp3"), std::ios::binary) << "definitely not audio";
    for (const char* name : {"absent.wav", "noise.mp3"}) {
        // A fresh capture for each name, so the count of one line applies to that file alone.
        LogLines log;
        EXPECT_EQ(audio().playEffect(name), -1) << name;
        EXPECT_EQ(audio().playEffect(name), -1) << name;
        audio().preloadEffect(name);
        // Two plays and a preload all fail, but only the first failure is logged.
        EXPECT_EQ(log.lines.size(), 1u) << name;
        EXPECT_EQ(log.countContaining(name), 1u) << name;
    }
    // Two names played twice make four. The preloads are not listed, since nothing was asked to
    // play.
    EXPECT_EQ(audio().playedEffects().size(), 4u);  // the game asked for them
}

TEST_F(AudioEngineTest, Mp3Plays) {
    if (!writeMp3(_dir.file("chime.mp3"), tone(44100, 0.3), 44100)) GTEST_SKIP() << "no MP3 encoder";
    audio().preloadEffect("chime.mp3");
    LogLines log;
    EXPECT_GT(audio().playEffect("chime.mp3"), 0);
    EXPECT_TRUE(log.lines.empty());
}

// Uses no fixture, so no device is opened for it. It ends the shared engine first, in case it is
// still running, and then expects plays to be listed but refused, and stop and pause to do nothing
// harmful.
TEST(AudioEngineWithoutDevice, ListsEffectsAndReturnsMinusOne) {
    AudioEngine::shared().end();
    AudioEngine::shared().clearPlayedEffects();
    EXPECT_EQ(AudioEngine::shared().playEffect("any.wav"), -1);
    EXPECT_EQ(AudioEngine::shared().playedEffects(), std::vector<std::string>{"any.wav"});
    AudioEngine::shared().stopEffect(7);
    AudioEngine::shared().pauseAll();
    AudioEngine::shared().clearPlayedEffects();
}

}  // namespace
}  // namespace engine::testing
