#include <gtest/gtest.h>
#include <json/value.h>

#include <string>

#include "DumpTree.h"
#include "OvivolleyRun.h"

// The result scenes of a new record on a phone, a 4:3 tablet and a tall phone, through the real
// program: the record line stays inside the panel's face and clear of the row above it, and the
// log-in button is whole on screen, drawn over the grass and eggs in front.
namespace e2e {
namespace {

struct Box {
    float x, y, w, h;
    explicit Box(const Json::Value& box)
        : x(box[0].asFloat()), y(box[1].asFloat()), w(box[2].asFloat()), h(box[3].asFloat()) {}
    float right() const { return x + w; }
    float top() const { return y + h; }
};

constexpr float kPanelFrame = 15;  // the frame of the panel's picture, in units

TEST(ResultLayout, RecordLineAndLogInButtonFitEveryScreen) {
    const struct {
        const char* start;
        const char* record;
        const char* rowAbove;
    } scenes[] = {
        {"result-classic:1,100,5,2,1,5000", "YOU GOT A HIGH SCORE", "Final Score:"},
        {"result-timetrial:1,100,5,40,10", "YOU GOT A SHORTER TIME", "Eggs Dropped:"},
    };
    const struct {
        const char* size;
        float unit;  // screen pixels a design unit
    } screens[] = {{"360x640", 1.125f}, {"768x1024", 2.4f}, {"720x1280", 2.25f}};
    for (const auto& scene : scenes) {
        for (const auto& screen : screens) {
            SCOPED_TRACE(std::string(scene.start) + " on " + screen.size);
            TempDir dir;  // a fresh player: every result is a record
            // After the 5 s blink the record line stands still.
            writeFile(dir.file("script.txt"), "wait 5.5\nscreenshot " + dir.file("shot.png") + "\ndump " +
                                                  dir.file("look.json") + "\n");
            const RunResult result =
                runOvivolley({"--headless", "--script", dir.file("script.txt"), "--data-dir",
                              dir.file("data"), "--start", scene.start, "--screen", screen.size, "--tree"});
            ASSERT_EQ(result.status, 0) << result.errorOutput;
            const Json::Value look = readJson(dir.file("look.json"));
            const Json::Value& tree = look["tree"];

            const Json::Value* panel = findShowing(tree, "background_options.png");
            const Json::Value* record = findShowing(tree, scene.record);
            const Json::Value* above = findShowing(tree, scene.rowAbove);
            ASSERT_TRUE(panel && record && above);
            const Box face((*panel)["worldBox"]), line((*record)["worldBox"]), row((*above)["worldBox"]);
            EXPECT_GE(line.x, face.x + kPanelFrame);
            EXPECT_LE(line.right(), face.right() - kPanelFrame);
            EXPECT_LT(line.top(), row.y) << "clear of the row above";

            // The button sits on the scene's layer above every picture of the backdrop.
            const Json::Value& layer = tree["children"][0];
            const Json::Value* logIn = nullptr;
            int backdropZ = -1000;
            for (const Json::Value& child : layer["children"]) {
                if (findShowing(child, "Log In")) logIn = &child;
                const std::string picture = child["picture"].asString();
                if (picture == "grass_ip5.png" || picture == "bg_egg_playing_ip5.png")
                    backdropZ = std::max(backdropZ, child["z"].asInt());
            }
            ASSERT_TRUE(logIn);
            EXPECT_GT((*logIn)["z"].asInt(), backdropZ);
            const Box button((*logIn)["worldBox"]);
            const Json::Value& design = look["globals"]["designResolution"];
            EXPECT_GE(button.x, 0);
            EXPECT_GE(button.y, 0);
            EXPECT_LE(button.right(), design[0].asFloat());
            EXPECT_LE(button.top(), design[1].asFloat());
            const Json::Value* menu = findButtonHolding(tree, "MENU");
            ASSERT_TRUE(menu);
            EXPECT_LE(button.top(), Box((*menu)["worldBox"]).y) << "below the MENU button, not over it";

            // Its title is drawn, not covered: a good share of the title's box has its colour.
            const Json::Value& title = (*findShowing(*logIn, "Log In"))["worldBox"];
            const Box titleBox(title);
            const float area = titleBox.w * titleBox.h * screen.unit * screen.unit;
            EXPECT_GT(decodePng(dir.file("shot.png")).countNear(title, {163, 50, 22}, screen.unit),
                      0.14f * area);
        }
    }
}

}  // namespace
}  // namespace e2e
