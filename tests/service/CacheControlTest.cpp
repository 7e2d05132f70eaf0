#include <gtest/gtest.h>

#include "service/CacheControl.h"

namespace service {
namespace {

const char* const kForAYear = "public, max-age=31536000, immutable";
const char* const kRevalidated = "no-cache";

TEST(CacheControl, OnlyContentHashedNamesAreKeptForAYear) {
    const struct {
        const char* name;
        const char* cache;
    } cases[] = {
        {"ovivolley.0123456789abcdef.wasm", kForAYear},
        {"ovivolley-page.fedcba9876543210.js", kForAYear},
        {"ovivolley-page.fedcba9876543210.js.gz", kForAYear},  // a copy follows its file
        {"ovivolley.0123456789abcdef.data.br", kForAYear},
        {"icons/ovivolley-192.0123456789abcdef.png", kForAYear},
        {"a.0123456789abcdef.js", kForAYear},
        {"index.html", kRevalidated},
        {"sub/index.html", kRevalidated},
        {"ovivolley-sw.js", kRevalidated},
        {"ovivolley.webmanifest", kRevalidated},
        {"ovivolley.wasm", kRevalidated},  // a build from before names were hashed
        {"ovivolley.js.gz", kRevalidated},
        {"ovivolley.0123456789ABCDEF.wasm", kRevalidated},   // the build writes lower case only
        {"ovivolley.0123456789abcde.wasm", kRevalidated},    // 15 digits
        {"ovivolley.0123456789abcdef0.wasm", kRevalidated},  // 17 digits
        {"ovivolley.0123456789abcdeg.wasm", kRevalidated},
        {".0123456789abcdef.js", kRevalidated},        // no name before the digits
        {"ovivolley.0123456789abcdef", kRevalidated},  // no extension after them
        {"ovivolley.0123456789abcdef.", kRevalidated},
        {"ovivolley0123456789abcdef.js", kRevalidated},
        {"0123456789abcdef.0123456789abcdef/page.js", kRevalidated},  // a folder's name is not the file's
        {"", kRevalidated},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_STREQ(cacheControlOf(c.name), c.cache);
    }
}

}  // namespace
}  // namespace service
