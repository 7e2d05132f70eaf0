/*
 * Checks the text form of a replay in both directions: a sample with every kind of input must
 * survive writing and reading, and a table of malformed texts must be refused. Both tests start
 * from the same sample. The refusal test derives most of its texts from that sample's written
 * form, either by swapping one header value or by keeping the header line and supplying other
 * input lines. A refused text must give no replay, a reason, and the right value of the flag for
 * too many frames.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/replay/ReplayFile.h"

namespace {

using replay::ReplayInput;

// Several values sit on an edge: the seed is the largest one accepted (the refusal table has the
// next number), the claim is negative, and the name holds quotes and a non-ASCII letter that must
// survive the JSON header. A changed input or frame count here also changes the end line that the
// round trip test expects.
replay::Replay sampleReplay() {
    replay::Replay r;
    replay::ReplayHeader& h = r.header;
    h.rules = 1;
    h.ticket = "abc.def";
    h.seed = 2147483647;
    h.mode = 1;
    h.skill = 3;
    h.claimed = -12;
    h.frames = 900;
    h.name = "Zoë \"Z\"";
    h.device = "d-1";
    h.screenWidth = 640;
    h.screenHeight = 1136;
    h.pack = std::string(64, 'a');
    h.gems = 17;
    h.guide = true;
    h.fade = 1;
    h.enter = 3;
    h.client = "web";
    // Input frames are absolute and counted from the game's start, and they must not decrease from
    // one input to the next, because the file stores the distance between them.
    auto touch = [](int64_t frame, ReplayInput::Kind kind, int finger, int32_t x, int32_t y) {
        ReplayInput in;
        in.frame = frame;
        in.kind = kind;
        in.finger = finger;
        in.x = x;
        in.y = y;
        return in;
    };
    r.inputs.push_back(touch(0, ReplayInput::Kind::DOWN, 0, 640, -20));
    // A second finger in the same frame checks a distance of 0, and its two-digit number must stay
    // apart from the coordinates that follow.
    r.inputs.push_back(touch(0, ReplayInput::Kind::DOWN, 12, 1, 2));
    r.inputs.push_back(touch(5, ReplayInput::Kind::MOVE, 0, 600, 1000));
    r.inputs.push_back(touch(5, ReplayInput::Kind::CANCEL, 12, 1, 2));
    ReplayInput event;
    event.frame = 7;
    event.kind = ReplayInput::Kind::EVENT;
    event.eventId = 10;
    event.payload = std::string("line\nbreak \"quoted\" \\", 20);
    r.inputs.push_back(event);
    // The same event goes in again without a text, so the round trip covers an event that has a
    // payload and one that has none.
    event.payload.reset();
    event.eventId = 11;
    r.inputs.push_back(event);
    ReplayInput background;
    background.frame = 8;
    background.kind = ReplayInput::Kind::BACKGROUND;
    r.inputs.push_back(background);
    // The pause lasts from frame 8 to frame 40 while finger 0 is still down; its UP comes at frame
    // 41.
    background.frame = 40;
    background.kind = ReplayInput::Kind::FOREGROUND;
    r.inputs.push_back(background);
    r.inputs.push_back(touch(41, ReplayInput::Kind::UP, 0, 0, 0));
    return r;
}

// Compares every field, even those that an input's kind does not use, so a reader that left
// something other than the default in an unused field would fail. An absent payload also differs
// from an empty one.
bool sameInput(const ReplayInput& a, const ReplayInput& b) {
    return a.frame == b.frame && a.kind == b.kind && a.finger == b.finger && a.x == b.x && a.y == b.y &&
           a.eventId == b.eventId && a.payload == b.payload;
}

TEST(ReplayFile, WritesAndReadsBackEveryKindOfInput) {
    const replay::Replay written = sampleReplay();
    const std::string text = replay::writeReplay(written);
    // One header line, one line per input, the end line.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1 + static_cast<long>(written.inputs.size()) + 1);
    // The end line holds the distance from the last input to the header's frame count: 900 - 41 =
    // 859.
    EXPECT_EQ(text.substr(text.size() - 5), "859x\n");
    const replay::ReadResult read = replay::readReplay(text);
    // This has to stop the test on failure, since the lines below dereference the replay.
    ASSERT_TRUE(read.replay) << read.error;
    const replay::ReplayHeader& h = read.replay->header;
    EXPECT_EQ(h.ticket, "abc.def");
    EXPECT_EQ(h.seed, 2147483647);
    EXPECT_EQ(h.mode, 1);
    EXPECT_EQ(h.skill, 3);
    EXPECT_EQ(h.claimed, -12);
    EXPECT_EQ(h.frames, 900);
    EXPECT_EQ(h.name, "Zoë \"Z\"");
    EXPECT_EQ(h.screenWidth, 640);
    EXPECT_EQ(h.screenHeight, 1136);
    EXPECT_EQ(h.gems, 17);
    EXPECT_TRUE(h.guide);
    EXPECT_EQ(h.fade, 1.0);
    EXPECT_EQ(h.enter, 3);
    EXPECT_EQ(h.client, "web");
    // A differing count must stop the test here, or the loop below could index past the end of
    // what was read.
    ASSERT_EQ(read.replay->inputs.size(), written.inputs.size());
    for (size_t i = 0; i < written.inputs.size(); ++i)
        EXPECT_TRUE(sameInput(read.replay->inputs[i], written.inputs[i])) << "input " << i;
    // Written again, byte for byte the same file.
    EXPECT_EQ(replay::writeReplay(*read.replay), text);
}

// Each malformed file is refused with a reason, never read halfway or crashed on.
TEST(ReplayFile, RefusesEachMalformedCase) {
    // The unaltered text is the base of the table and is read once more at the end, to show that
    // the refusals come from the alterations.
    const std::string good = replay::writeReplay(sampleReplay());
    // The 1 keeps the line break inside the header part, so header plus the remainder is the whole
    // file again.
    const size_t headerEnd = good.find('\n') + 1;
    const std::string header = good.substr(0, headerEnd);
    // Replaces one header value as text, because the writer works from typed fields and could not
    // produce a string as a skill or a null start. It looks for the quoted name with its colon,
    // scans to the end of the value and splices in the new text. The input lines stay as they
    // were.
    auto withHeaderField = [&](const std::string& field, const std::string& value) {
        std::string h = header;
        const size_t at = h.find("\"" + field + "\":");
        EXPECT_NE(at, std::string::npos) << field;
        // The 3 covers the two quotes and the colon: for seed, 4 + 3 = 7 characters lie before the
        // value.
        const size_t valueStart = at + field.size() + 3;
        size_t valueEnd = valueStart;
        int depth = 0;
        bool inString = false;
        for (; valueEnd < h.size(); ++valueEnd) {
            const char c = h[valueEnd];
            if (inString) {
                // An escaped character is skipped with its backslash, so the quotes inside the
                // sample's name do not end the string early.
                if (c == '\\')
                    ++valueEnd;
                else if (c == '"')
                    inString = false;
                continue;
            }
            // A value ends at the first comma or closing brace outside strings and brackets. In
            // [640,1136] the comma is at depth 1 and is passed over; the brace covers a field that
            // stands last in the header.
            if (c == '"')
                inString = true;
            else if (c == '[' || c == '{')
                ++depth;
            else if ((c == ']' || c == '}') && depth > 0)
                --depth;
            else if ((c == ',' || c == '}') && depth == 0)
                break;
        }
        h.replace(valueStart, valueEnd - valueStart, value);
        return h + good.substr(headerEnd);
    };
    // Gives a valid header with the wanted frame count, followed by the caller's raw lines. The
    // writer's own end line is cut off with everything after the first line break, so the caller
    // must bring one.
    auto withInputs = [&](const std::string& inputs, int64_t frames) {
        replay::Replay r = sampleReplay();
        r.inputs.clear();
        r.header.frames = frames;
        const std::string h = replay::writeReplay(r);
        return h.substr(0, h.find('\n') + 1) + inputs;
    };
    // An input line is a distance in frames, a kind letter and its arguments. A move carries an
    // offset from the finger's last point: down at 1048576 and then a move by 1 gives 1048577,
    // which is out of range although both lines are fine alone. Distances add up in the same way:
    // 999999 + 999999 passes the cap of 1000000 although neither does by itself.
    const struct {
        const char* name;
        std::string text;
        bool tooManyFrames;
    } cases[] = {
        {"empty", "", false},
        {"header only, no end", header, false},
        {"cut short in the last line", good.substr(0, good.size() - 1), false},
        {"cut short before the end line", good.substr(0, good.rfind('\n', good.size() - 2) + 1), false},
        {"not JSON", "{\"format\":\n0x\n", false},
        {"a JSON array", "[1,2]\n0x\n", false},
        {"nested past the reader's depth", std::string(5000, '[') + "\n0x\n", false},
        {"another format", withHeaderField("format", "\"other\""), false},
        {"a newer file version", withHeaderField("version", "2"), false},
        {"a seed past 2^31", withHeaderField("seed", "2147483648"), false},
        {"a negative seed", withHeaderField("seed", "-1"), false},
        {"mode 2", withHeaderField("mode", "2"), false},
        {"skill 0", withHeaderField("skill", "0"), false},
        {"skill as text", withHeaderField("skill", "\"2\""), false},
        {"a fractional claim", withHeaderField("claimed", "1.5"), false},
        {"a screen too small", withHeaderField("screen", "[199,640]"), false},
        {"a screen too large", withHeaderField("screen", "[640,8193]"), false},
        {"a screen of three numbers", withHeaderField("screen", "[640,960,1]"), false},
        {"a short pack", withHeaderField("pack", "\"abc\""), false},
        {"a pack in capitals", withHeaderField("pack", "\"" + std::string(64, 'A') + "\""), false},
        {"no start", withHeaderField("start", "null"), false},
        {"no ticket", withHeaderField("ticket", "7"), false},
        {"frames past the cap", withHeaderField("frames", "1000001"), true},
        {"negative frames", withHeaderField("frames", "-1"), false},
        {"an end at another frame than the header's", withInputs("5x\n", 6), false},
        {"inputs after the end", withInputs("6x\n0b\n", 6), false},
        {"an unknown input kind", withInputs("0q\n6x\n", 6), false},
        {"no frame delta", withInputs("d0 1 2\n6x\n", 6), false},
        {"a frame delta with a sign", withInputs("-1d0 1 2\n6x\n", 6), false},
        {"a frame delta with a leading zero", withInputs("01d0 1 2\n6x\n", 6), false},
        {"frames adding up past the cap", withInputs("999999b\n999999b\n6x\n", 6), true},
        {"a move of a finger that is not down", withInputs("0m0 1 2\n6x\n", 6), false},
        {"a finger past 63", withInputs("0d64 1 2\n6x\n", 6), false},
        {"a touch point out of range", withInputs("0d0 1048577 0\n6x\n", 6), false},
        {"a move out of range", withInputs("0d0 1048576 0\n1m0 1 0\n6x\n", 6), false},
        {"a touch with one coordinate", withInputs("0d0 1\n6x\n", 6), false},
        {"a touch with a tab", withInputs("0d0\t1 2\n6x\n", 6), false},
        {"a carriage return", withInputs("0d0 1 2\r\n6x\n", 6), false},
        {"an event id past 999", withInputs("0e1000\n6x\n", 6), false},
        {"an event text that is no string", withInputs("0e10 5\n6x\n", 6), false},
        {"an event text unterminated", withInputs("0e10 \"abc\n6x\n", 6), false},
        {"an event text too long", withInputs("0e10 \"" + std::string(300, 'x') + "\"\n6x\n", 6), false},
        {"an empty line", withInputs("\n6x\n", 6), false},
        {"text after the end mark", withInputs("6x 1\n", 6), false},
        {"larger than 1 MiB", good + std::string(replay::kMaxReplayBytes, '\n'), false},
    };
    for (const auto& c : cases) {
        const replay::ReadResult read = replay::readReplay(c.text);
        EXPECT_FALSE(read.replay) << c.name;
        EXPECT_FALSE(read.error.empty()) << c.name;
        // The flag is compared for every case, so it must also stay false where a text is refused
        // for another reason.
        EXPECT_EQ(read.tooManyFrames, c.tooManyFrames) << c.name << ": " << read.error;
    }
    // The good file and a bare end line still read.
    EXPECT_TRUE(replay::readReplay(good).replay);
    // Down at frame 0, up at 3 and the end at 3 + 3 = 6, which matches the header. This shows that
    // the header from withInputs is acceptable in itself.
    EXPECT_TRUE(replay::readReplay(withInputs("0d0 -4 8\n3u0 0 0\n3x\n", 6)).replay);
}

}  // namespace
