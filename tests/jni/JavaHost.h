#pragma once

#include <gtest/gtest.h>
#include <jni.h>

#include <cstdint>
#include <optional>
#include <string>

// One JVM for the whole test run (a process can start only one), on the test's main thread, with
// the Java test host on its class path and the game's shared library loaded by System.load, so
// the JVM binds the library's exported entry points as it would on a device. -Xcheck:jni is on
// and everything the JVM prints is kept, so a test can ask whether it warned.
namespace jnitest {

// Which Java host the class path carries: the full one, or the one missing a method.
enum class HostKind { FULL, MISSING_METHOD };
HostKind hostKind();
// Starts the JVM on first use and loads the library into it; false (with a failure) if it cannot.
bool ensureJvm();

JNIEnv* env();
// What the JVM printed since the last call (warnings of -Xcheck:jni among it), then forgotten.
std::string takeJvmOutput();

// The test host's record of calls since the last take, one line per call.
std::string takeCalls();
// The next getDeviceID answers: a null string, or this text (UTF-16, built by Java's own rules).
void answerDeviceId(const std::optional<std::u16string>& id);
void throwFrom(const char* method);

// Java calling the game's entry points. A null text is Java's null.
void raise(int id);
void raise(int id, const std::optional<std::u16string>& data);
void raiseFromWorker(int id, const std::u16string& data);
// Null bytes are a null array, a null url a null string.
void completeDownload(const std::optional<std::string>& bytes, const char16_t* url);
void updateDeviceInfo(const std::optional<std::u16string>& json);
// A PNG of width × height pixels of one colour (0xAARRGGBB), made by Java's image writer.
std::string png(int width, int height, uint32_t argb);

}  // namespace jnitest

namespace jnitest {

// A test against the JVM: it runs only with the host it is written for, and ends with no Java
// exception pending and no warning of -Xcheck:jni (a leaked local reference, a JNI call made
// with an exception pending or without the exception check it needs).
class JvmTest : public testing::Test {
protected:
    explicit JvmTest(HostKind needs) : _needs(needs) {}
    void SetUp() override {
        if (hostKind() != _needs) GTEST_SKIP() << "needs the other Java test host";
        ASSERT_TRUE(ensureJvm());
        takeJvmOutput();
        answerDeviceId(std::nullopt);
        throwFrom(nullptr);
        takeCalls();
    }
    void TearDown() override {
        if (hostKind() != _needs || !env()) return;
        EXPECT_FALSE(env()->ExceptionCheck());
        const std::string output = takeJvmOutput();
        EXPECT_EQ(output.find("WARNING"), std::string::npos) << output;
        EXPECT_EQ(output.find("FATAL"), std::string::npos) << output;
    }

private:
    HostKind _needs;
};

}  // namespace jnitest
