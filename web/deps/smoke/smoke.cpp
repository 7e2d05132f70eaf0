// Links every library of the web prefix and touches each one once under node, so a prefix that
// builds but lacks a back end, a decoder or exception support fails here rather than in the page.
// Its last line is "smoke: ok ..." when all is well.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <json/json.h>
#include <mpg123.h>
#include <pugixml.hpp>
#include <webp/decode.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace {

int failures = 0;
std::string decoder = "?";

void fail(const std::string& what) {
  std::printf("smoke: FAILED %s\n", what.c_str());
  ++failures;
}

// 2x2 RGBA: red, green / blue, half-transparent white.
const unsigned char kPng[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52,
    0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x06, 0x00, 0x00, 0x00, 0x72, 0xb6, 0x0d,
    0x24, 0x00, 0x00, 0x00, 0x13, 0x49, 0x44, 0x41, 0x54, 0x78, 0xda, 0x63, 0xf8, 0xcf, 0xc0, 0xf0,
    0x1f, 0x0c, 0x81, 0x34, 0x08, 0x34, 0x00, 0x00, 0x49, 0x49, 0x09, 0x78, 0x9c, 0x51, 0x17, 0x92,
    0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

// The same picture as lossless WebP (cwebp -lossless -exact).
const unsigned char kWebp[] = {
    0x52, 0x49, 0x46, 0x46, 0x1c, 0x00, 0x00, 0x00, 0x57, 0x45, 0x42, 0x50, 0x56, 0x50, 0x38, 0x4c,
    0x0f, 0x00, 0x00, 0x00, 0x2f, 0x01, 0x40, 0x00, 0x10, 0x98, 0xff, 0xf9, 0x9f, 0xff, 0x03, 0xfe,
    0x87, 0x26, 0x1f, 0x00};

bool hasDriver(int count, const char* (*name)(int), const char* wanted) {
  for (int i = 0; i < count; ++i) {
    if (std::strcmp(name(i), wanted) == 0) return true;
  }
  return false;
}

void checkSdl() {
  SDL_version v;
  SDL_GetVersion(&v);
  if (v.major != 2) fail("SDL_GetVersion");
  // The browser back ends must be compiled in; under node they are not usable, so audio falls
  // back to the dummy driver.
  if (!hasDriver(SDL_GetNumVideoDrivers(), SDL_GetVideoDriver, "emscripten")) fail("no emscripten video");
  if (!hasDriver(SDL_GetNumAudioDrivers(), SDL_GetAudioDriver, "emscripten")) fail("no emscripten audio");
  SDL_SetHint(SDL_HINT_AUDIODRIVER, "emscripten,dummy");
  if (SDL_Init(SDL_INIT_AUDIO | SDL_INIT_EVENTS) != 0) fail(std::string("SDL_Init: ") + SDL_GetError());
}

void checkTtf() {
  if (TTF_Init() != 0) fail(std::string("TTF_Init: ") + TTF_GetError());
  // A font that is no font must be refused by FreeType, not crash it.
  const char junk[] = "not a font";
  if (TTF_OpenFontRW(SDL_RWFromConstMem(junk, sizeof junk), 1, 12) != nullptr) fail("TTF took junk");
}

void checkImage() {
  const int want = IMG_INIT_PNG | IMG_INIT_JPG;
  if ((IMG_Init(want) & want) != want) fail(std::string("IMG_Init: ") + IMG_GetError());
  SDL_Surface* s = IMG_Load_RW(SDL_RWFromConstMem(kPng, sizeof kPng), 1);
  if (s == nullptr) return fail(std::string("IMG_Load_RW: ") + IMG_GetError());
  Uint8 r, g, b, a;
  const auto pixel = [s](int x, int y) {
    const Uint8* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
    Uint32 p;
    std::memcpy(&p, row + x * s->format->BytesPerPixel, sizeof p);
    return p;
  };
  SDL_GetRGBA(pixel(1, 0), s->format, &r, &g, &b, &a);
  const bool green = r == 0 && g == 255 && b == 0 && a == 255;
  SDL_GetRGBA(pixel(1, 1), s->format, &r, &g, &b, &a);
  const bool white = r == 255 && g == 255 && b == 255 && a == 128;
  if (s->w != 2 || s->h != 2 || !green || !white) fail("PNG decoded wrong");
  SDL_FreeSurface(s);
}

void checkWebp() {
  int w = 0, h = 0;
  uint8_t* rgba = WebPDecodeRGBA(kWebp, sizeof kWebp, &w, &h);
  if (rgba == nullptr) return fail("WebPDecodeRGBA");
  const unsigned char want[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};
  if (w != 2 || h != 2 || std::memcmp(rgba, want, sizeof want) != 0) fail("WebP decoded wrong");
  WebPFree(rgba);
}

void checkJson() {
  const std::string text = R"({"level": 3, "name": "egg", "rows": [1, 2, 3]})";
  Json::Value root;
  std::string errors;
  std::unique_ptr<Json::CharReader> reader(Json::CharReaderBuilder().newCharReader());
  if (!reader->parse(text.data(), text.data() + text.size(), &root, &errors) ||
      root["level"].asInt() != 3 || root["rows"].size() != 3) {
    return fail("jsoncpp parse: " + errors);
  }
  // Thrown inside the library, caught here: both sides need -fexceptions.
  try {
    root["name"].asInt();
    fail("jsoncpp did not throw");
  } catch (const Json::Exception&) {
  }
}

void checkXml() {
  pugi::xml_document doc;
  if (!doc.load_string("<sheet><sprite name='egg' w='32'/></sheet>") ||
      doc.child("sheet").child("sprite").attribute("w").as_int() != 32) {
    fail("pugixml");
  }
}

void checkMpg123() {
  mpg123_init();  // still required by 1.31 before the first handle
  int err = MPG123_OK;
  mpg123_handle* h = mpg123_new(nullptr, &err);
  if (h == nullptr) return fail("mpg123_new");
  if (const char* name = mpg123_current_decoder(h)) decoder = name;
  unsigned char out[64];
  size_t done = 0;
  if (mpg123_open_feed(h) != MPG123_OK) {
    fail("mpg123_open_feed");
  } else if (mpg123_decode(h, nullptr, 0, out, sizeof out, &done) != MPG123_NEED_MORE || done != 0) {
    fail("mpg123 without data");
  }
  mpg123_delete(h);
}

}  // namespace

int main() {
  checkSdl();
  checkTtf();
  checkImage();
  checkWebp();
  checkJson();
  checkXml();
  checkMpg123();
  if (failures != 0) return 1;
  SDL_version v;
  SDL_GetVersion(&v);
  const SDL_version* ttf = TTF_Linked_Version();
  const SDL_version* img = IMG_Linked_Version();
  std::printf("smoke: ok (SDL %d.%d.%d audio %s, SDL_ttf %d.%d.%d, SDL_image %d.%d.%d, jsoncpp %s, "
              "pugixml %d, mpg123 decoder %s, libwebp %x)\n",
              v.major, v.minor, v.patch, SDL_GetCurrentAudioDriver(), ttf->major, ttf->minor,
              ttf->patch, img->major, img->minor, img->patch, JSONCPP_VERSION_STRING,
              PUGIXML_VERSION, decoder.c_str(), WebPGetDecoderVersion());
  TTF_Quit();
  IMG_Quit();
  SDL_Quit();
  return 0;
}
