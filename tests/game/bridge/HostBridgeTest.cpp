/*
 * Checks the bridge through which the game calls methods of its host by class name, method name
 * and JNI-style descriptor. A call parses the descriptor, matches the arguments against it, asks
 * the backend and checks the type of the answer; when a step fails, the caller gets a neutral
 * value instead of an error. The registry backend lets a test supply host methods as lambdas. The
 * bridge is one shared object, so the fixture installs a new backend and clears the recorded calls
 * for each test.
 */
#include <gtest/gtest.h>

#include "engine/bridge/HostBridge.h"
#include "engine/bridge/RegistryHostBackend.h"
#include "engine/core/Log.h"

namespace {

using engine::HostSignature;
using engine::HostType;
using engine::HostValue;
using Args = std::vector<HostValue>;

TEST(HostSignature, ParsesTheTypesTheBridgeCarries) {
    auto parsed = HostSignature::parse("(Ljava/lang/String;ZIJF)Ljava/lang/String;");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->parameters, (std::vector<HostType>{HostType::STRING, HostType::BOOLEAN, HostType::INT,
                                                         HostType::LONG, HostType::FLOAT}));
    EXPECT_EQ(parsed->result, HostType::STRING);
    ASSERT_TRUE(HostSignature::parse("()V"));
    EXPECT_TRUE(HostSignature::parse("()V")->parameters.empty());

    for (const char* bad : {"", "V", "()", "(I", "()VV", "(V)V", "(Ljava/lang/Object;)V",
                            "(Ljava/lang/String)V", "(D)V", "([B)V", "(I)X"}) {
        EXPECT_FALSE(HostSignature::parse(bad)) << bad;
    }
}

class Bridge : public testing::Test {
protected:
    void SetUp() override {
        auto backend = std::make_unique<engine::RegistryHostBackend>();
        // The bridge takes over ownership on the next line, so this plain pointer is kept for
        // registering methods. It is valid only until TearDown sets the backend to null.
        host = backend.get();
        bridge().setBackend(std::move(backend));
        bridge().clearRecordedCalls();
        engine::setLogSink([this](const std::string& line) { logged.push_back(line); });
    }
    void TearDown() override {
        // The sink captures this fixture and has to go before the fixture is destroyed.
        engine::setLogSink({});
        bridge().setBackend(nullptr);
        bridge().clearRecordedCalls();
    }
    static engine::HostBridge& bridge() { return engine::HostBridge::shared(); }

    engine::RegistryHostBackend* host = nullptr;
    std::vector<std::string> logged;
};

TEST_F(Bridge, MissingMethodsGiveNeutralValuesAndLogOnceWithoutArguments) {
    EXPECT_EQ(bridge().call("C", "m", "()Z"), HostValue{false});
    EXPECT_EQ(bridge().call("C", "m", "()I"), HostValue{int32_t{0}});
    EXPECT_EQ(bridge().call("C", "m", "()J"), HostValue{int64_t{0}});
    EXPECT_EQ(bridge().call("C", "m", "()F"), HostValue{0.0f});
    EXPECT_EQ(bridge().call("C", "m", "()Ljava/lang/String;"), HostValue{});
    bridge().call("C", "save", "(Ljava/lang/String;)V", {std::string("secret-save-text")});
    bridge().call("C", "save", "(Ljava/lang/String;)V", {std::string("secret-save-text")});
    // Seven calls leave six lines: the five descriptors of "m" count as separate methods, and the
    // second "save" is silent. All seven are still recorded.
    EXPECT_EQ(logged.size(), 6u);
    for (const std::string& line : logged)
        EXPECT_EQ(line.find("secret-save-text"), std::string::npos) << line;
    EXPECT_EQ(bridge().recordedCalls().size(), 7u);
}

// Types must match exactly, so an int 1 does not pass for a boolean. Only the first call reaches
// the lambda, which the counter proves, since a false answer alone could also come from the
// method.
TEST_F(Bridge, ArgumentsMustFitTheSignature) {
    int called = 0;
    host->registerMethod("C", "flag", "(Z)Z", [&](const Args&) {
        ++called;
        return HostValue{true};
    });
    EXPECT_EQ(bridge().call("C", "flag", "(Z)Z", {true}), HostValue{true});
    EXPECT_EQ(bridge().call("C", "flag", "(Z)Z", {int32_t{1}}), HostValue{false});
    EXPECT_EQ(bridge().call("C", "flag", "(Z)Z", {}), HostValue{false});
    EXPECT_EQ(bridge().call("C", "flag", "(Z)Z", {true, true}), HostValue{false});
    EXPECT_EQ(bridge().call("C", "flag", "not a descriptor", {true}), HostValue{});
    EXPECT_EQ(called, 1);
}

TEST_F(Bridge, AnAnswerOfTheWrongTypeIsReplacedByTheNeutralValue) {
    host->registerMethod("C", "count", "()I", [](const Args&) { return HostValue{std::string("7")}; });
    EXPECT_EQ(bridge().call("C", "count", "()I"), HostValue{int32_t{0}});
    // Registering the same name and descriptor again replaces the earlier method.
    host->registerMethod("C", "count", "()I", [](const Args&) { return HostValue{int32_t{7}}; });
    EXPECT_EQ(bridge().call("C", "count", "()I"), HostValue{int32_t{7}});
    host->unregisterMethod("C", "count", "()I");
    EXPECT_FALSE(bridge().hasMethod("C", "count", "()I"));
}

// Five calls beyond the limit push out arguments 0 to 4, so the oldest record left holds 5. The
// newest is 10004, which ties this test to a limit of 10000.
TEST_F(Bridge, RecordsAreBoundedOldestFirst) {
    host->registerMethod("C", "n", "(I)V", [](const Args&) { return HostValue{}; });
    for (int i = 0; i < static_cast<int>(engine::HostBridge::kMaxRecordedCalls) + 5; ++i) {
        bridge().call("C", "n", "(I)V", {int32_t{i}});
    }
    const auto& recorded = bridge().recordedCalls();
    ASSERT_EQ(recorded.size(), engine::HostBridge::kMaxRecordedCalls);
    EXPECT_EQ(recorded.front().args, (Args{int32_t{5}}));
    EXPECT_EQ(engine::describeHostValue(recorded.back().args[0]), "10004");
    EXPECT_EQ(engine::describeHostValue(HostValue{int64_t{-1}}), "-1L");
    EXPECT_EQ(engine::describeHostValue(HostValue{std::string("a")}), "\"a\"");
}

}  // namespace
