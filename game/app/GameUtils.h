#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "game/app/GameEnums.h"
#include "game/app/TextUtils.h"

namespace engine {
class DrawNode;
class Label;
class Node;
}  // namespace engine

// The scenes' shared helpers: numbers as text, random numbers, the wall clock in ms, touch hit
// tests, rounded shapes and toasts, Vietnamese letters, media links and the sound player. The
// save data, checksum and picture scrambling are in game/protection, included at the end.
namespace GameUtils {

// The web service's base URL: the build-time setting, unless the platform shell points the game
// elsewhere (the desktop's embedded service on a port of its own); "" means no service.
const std::string& getApiBaseUrl();
void setApiBaseUrl(const std::string& url);
// The base URL + path, then to_query_params(*params) when params holds any pair.
std::string getApiLink(const std::string& path, const std::map<std::string, std::string>* params);
// "" for no pairs; else "?" and key=value pairs joined with "&" in key order, each key and value
// percent-encoded so that a blank, "&" or "#" in a value cannot change the request.
std::string to_query_params(const std::map<std::string, std::string>& params);
// RFC 3986: letters, digits and "-._~" as they are, every other byte as "%XX" (upper-case hex).
std::string percentEncode(const std::string& text);

// Sound: the effect's file once, or nothing while sound is off.
void playSoundEffect(SOUND_EFFECT effect);
// The file an effect plays, or null for SE_SILENT and values outside the table.
const char* getSoundEffectFile(int effect);

// Numbers and texts
bool isNullOrEmptyString(const char* text);
bool isNumber(char c);
// False for null; true when every character is a digit, also for "".
bool isNumberString(const char* text);
// The decimal value of an all-digit text, else 0. Values past INT_MAX give INT_MAX.
int convertStringToUInt(const char* text);
int convertStringToUInt(const std::string& text);
// Digits grouped by thousands with commas: 1234567 gives "1,234,567".
std::string convertNumberToString(int64_t n);
bool checkIsIndexInList(int value, const std::vector<int>& list);

// Random numbers from the C library's lrand48 state, which the play scenes seed.
// A number in [min, max); min when min == max.
int getRandomNumber(int min, int max);
// A number in [min, max).
float fgRangeRand(float min, float max);
// A number in [min, max) for what the menus shuffle (promoted apps, puzzle letters), from a stream
// of its own: only the rules draw from lrand48, so a game replays whatever the menus did.
int getRandomNumberOutsidePlay(int min, int max);

// Letters
std::string removeVietNameseSign(const std::string& text);
// 14 upper-case letters: the word without signs, filled up with random letters, shuffled.
std::vector<char> generateRandomNoSignVNChar(const std::string& word);

// Links
// The whole url names the downloaded picture.
std::string getImageNameFromUrl(const char* url);
// 1 picture (".png", ".jpg"), 2 video (".mp4"), 3 anything else; letter case ignored.
int getMediaLinkType(const std::string& url);
bool checkLinkIsWebLink(const std::string& link);

// Time: whole milliseconds of logic time, the sum of the director's logic frames. The rules
// count this, never a real clock: the same frames give the same game however late they run.
int64_t GetLogicMillis();
int64_t GetLogicMillisSince(int64_t start);

// Touch: is the point (in the node's parent's units) in the node's box, grown about its centre
// by (scaleX - 1) × width and (scaleY - 1) × height?
bool isTouchOnMe(const engine::Vec2& point, const engine::Node* node, bool mustBeVisible = true,
                 float scaleX = 1.0f, float scaleY = 1.0f);
engine::Node* getTouchNode(const std::vector<engine::Node*>& nodes, const engine::Vec2& point);

// Drawing
// Writes `segments` points of the cubic Bézier p0..p3 into out[start ...], t from 0 in steps of
// 1/segments, without the end point; grows `out` when it is too short.
void appendCubicBezier(int start, std::vector<engine::Vec2>& out, const engine::Vec2& p0,
                       const engine::Vec2& p1, const engine::Vec2& p2, const engine::Vec2& p3,
                       unsigned segments);
// A filled rounded rectangle from (0, 0) to `size`; the third argument is accepted and ignored.
engine::DrawNode* createRoundedRectMaskNode(const engine::Size& size, float radius, float unused,
                                            int segments, const engine::Color4F& color);
// A 2-second toast at `point` on `layer`; `onEnd` gets the toast when its time is over.
engine::Label* showToasMessage(engine::Node* layer, const std::function<void(engine::Node*)>& onEnd,
                               const char* text, const engine::Vec2& point);

// The two parts of the picture-scrambling key: build-time settings.
extern const char* const ENCRYPT_KEY_1;
extern const char* const ENCRYPT_KEY_2;

}  // namespace GameUtils

#include "game/protection/CheckSum.h"
#include "game/protection/SaveData.h"
#include "game/protection/ScrambledPictures.h"
