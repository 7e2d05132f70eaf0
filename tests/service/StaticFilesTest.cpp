/*
 * Checks how a directory of files is answered over HTTP: which paths are served, with which
 * headers, in which coding, and when a 304, 404, 405 or byte range applies. No socket is involved:
 * a test fills a StaticRequest, passes it to StaticFiles::answer and examines the StaticReply,
 * which holds either an open file or a small JSON body. The fixture writes a fresh web root into a
 * temporary directory before each of its tests and only then opens it, so a test may rewrite files
 * without disturbing another. The two tests at the end build their own directories, because they
 * examine what StaticFiles::open is given and what it rejects.
 */
#include <gtest/gtest.h>
#include <json/json.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>

#include "ServiceTestSupport.h"
#include "service/ServiceConfig.h"
#include "service/StaticFiles.h"

namespace service {
namespace {

using servicetest::parse;

namespace fs = std::filesystem;

// Replaces whatever the file held and creates missing parent folders, so names such as
// "sub/index.html" need no preparation. The stream is a temporary that closes at the end of its
// statement, so the bytes are written out before the caller's next step.
void writeFile(const std::string& path, const std::string& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// Compares names with exact case and returns the first match. An absent header gives "", so a test
// that expects "" is asserting that the header was not sent.
std::string headerOf(const StaticReply& reply, const std::string& name) {
    for (const auto& [key, value] : reply.headers) {
        if (key == name) return value;
    }
    return "";
}

// What the client receives: the file's bytes, or the refusal's envelope.
std::string bodyOf(const StaticReply& reply) {
    if (!reply.file) return reply.body;
    // A single readAt may return less than was asked, so the loop goes on from `done` until the
    // announced size is reached or a read returns 0. The final resize drops the unread tail, so a
    // file that ends early shows up as a shorter string and not as padding zeros.
    std::string bytes(reply.file->size(), '\0');
    size_t done = 0;
    while (done < bytes.size()) {
        const size_t got = reply.file->readAt(done, bytes.data() + done, bytes.size() - done);
        if (got == 0) break;
        done += got;
    }
    bytes.resize(done);
    return bytes;
}

// A web root as a build leaves it, with things inside and around it that are never to be served.
class StaticFilesTest : public ::testing::Test {
protected:
    // The directory has to exist before StaticFiles::open is called, so opening comes last. A
    // failed ASSERT here ends the setup, and GoogleTest then skips the test body, which would
    // otherwise use a null _files.
    void SetUp() override {
        const std::string web = _dir.file("web");
        const std::vector<std::pair<std::string, std::string>> files = {
            {"index.html", "<!doctype html><title>page</title>"},
            {"sub/index.html", "<p>sub"},
            {"game.js", "let game = 1;"},
            {"game.js.gz", "packed game.js"},  // the service only ever sends it as it is
            {"part.js", "let part = 1;"},
            {"part.js.gz", "gzip of part.js"},
            {"part.js.br", "brotli of part.js"},
            {"game.wasm", std::string("\0asm\1\0\0\0", 8) + std::string(1000, 'w')},
            {"game.data", "pack"},
            {"game.0123456789abcdef.wasm", std::string("\0asm\1\0\0\0", 8) + "hashed"},
            {"game.0123456789abcdef.wasm.br", "brotli of the hashed wasm"},
            {"data.json", "{}"},
            {"style.css", "p{}"},
            {"logo.png", "\x89PNG"},
            {"LOUD.PNG", "\x89PNG!"},
            {"icon.svg", "<svg/>"},
            {"favicon.ico", "ico"},
            {"app.webmanifest", "{\"name\":\"x\"}"},
            {"notes.txt", "notes"},
            {"with space.txt", "spaced"},
            {"LICENSE", "licence"},
            {".hidden", "hidden"},
            {".git/config", "[core]"},
            {"sub/.env", "SECRET=1"},
            {"a\\b.txt", "backslashed"},
        };
        for (const auto& [name, bytes] : files) writeFile(web + "/" + name, bytes);
        writeFile(_dir.file("outside.txt"), "outside");
        // A relative link target is resolved from the folder that holds the link, so this one
        // means web/game.wasm and stays inside the root. The next two use absolute paths to point
        // out of it.
        fs::create_symlink("game.wasm", web + "/linked.wasm");
        fs::create_symlink(_dir.file("outside.txt"), web + "/escape.txt");
        fs::create_symlink(_dir.path(), web + "/escape-dir");
        fs::create_symlink(".hidden", web + "/to-hidden");  // links to what is hidden
        fs::create_symlink("sub/.env", web + "/to-env.txt");
        fs::create_symlink(".git", web + "/to-git");
        fs::create_directories(web + "/folder");
        ASSERT_EQ(mkfifo((web + "/pipe").c_str(), 0600), 0);
        // resize_file needs an existing file, hence the empty write first. One byte above
        // kMaxFileBytes is the smallest size that exceeds the limit.
        writeFile(web + "/huge.data", "");
        fs::resize_file(web + "/huge.data", StaticFiles::kMaxFileBytes + 1);  // sparse: no disk spent
        std::string error;
        _files = StaticFiles::open(web, error);
        ASSERT_TRUE(_files) << error;
    }

    // The request is filled by position: method, target, Accept-Encoding, If-None-Match, If-Range,
    // ranges. The first five are strings, so swapping two of them would still compile and quietly
    // test something else. If-Range and the ranges stay empty here; the range test builds its own
    // requests.
    StaticReply ask(const std::string& target, const std::string& acceptEncoding = "",
                    const std::string& ifNoneMatch = "", const std::string& method = "GET") {
        return _files->answer({method, target, acceptEncoding, ifNoneMatch, "", {}});
    }
    // Reads the disk at the moment of the call, so the expected bytes follow a file that a test
    // has rewritten. The name is relative to the web root and is taken literally, without any URL
    // decoding.
    std::string fileBytes(const std::string& name) {
        std::ifstream file(_dir.file("web/" + name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    }

    // Must stay declared before _files: members are destroyed in reverse order, so the StaticFiles
    // object goes before the directory it serves is removed.
    servicetest::TempDir _dir;
    std::unique_ptr<StaticFiles> _files;
};

TEST_F(StaticFilesTest, ServesEachFileWithItsTypeAndCacheRuleAndHeadAlike) {
    // Only a name that stands for its bytes is kept without asking again.
    const char* const page = "no-cache";
    // Has the same value as `page`, so the table would not notice if a row used one in place of
    // the other.
    const char* const asset = "no-cache";
    // 31536000 seconds are 365 days. The rule is expected for names with a hash part such as
    // game.0123456789abcdef.wasm, where changed bytes would come with a changed name.
    const char* const hashed = "public, max-age=31536000, immutable";
    // `target` is sent raw, while `file` is the name on disk whose bytes must come back. For
    // "/?v=2#top" the query and fragment are dropped, leaving "/", which means index.html;
    // "//sub//" shows that repeated slashes count as one, and LOUD.PNG that the extension's case
    // does not matter.
    const struct {
        const char* target;
        const char* file;
        const char* type;
        const char* cache;
    } cases[] = {
        {"/", "index.html", "text/html; charset=utf-8", page},
        {"/?v=2#top", "index.html", "text/html; charset=utf-8", page},
        {"/sub/", "sub/index.html", "text/html; charset=utf-8", page},
        {"//sub//", "sub/index.html", "text/html; charset=utf-8", page},
        {"/game.js", "game.js", "text/javascript; charset=utf-8", asset},
        {"/game.wasm?build=7", "game.wasm", "application/wasm", asset},
        {"/game.data", "game.data", "application/octet-stream", asset},
        {"/data.json", "data.json", "application/json; charset=utf-8", asset},
        {"/style.css", "style.css", "text/css; charset=utf-8", asset},
        {"/logo.png", "logo.png", "image/png", asset},
        {"/LOUD.PNG", "LOUD.PNG", "image/png", asset},
        {"/icon.svg", "icon.svg", "image/svg+xml", asset},
        {"/favicon.ico", "favicon.ico", "image/x-icon", asset},
        {"/app.webmanifest", "app.webmanifest", "application/manifest+json", page},
        {"/game.0123456789abcdef.wasm", "game.0123456789abcdef.wasm", "application/wasm", hashed},
        {"/game.0123456789abcdef.wasm.br", "game.0123456789abcdef.wasm.br", "application/octet-stream",
         hashed},
        {"/notes.txt", "notes.txt", "text/plain; charset=utf-8", asset},
        {"/with%20space.txt", "with space.txt", "text/plain; charset=utf-8", asset},
        {"/LICENSE", "LICENSE", "application/octet-stream", asset},
        {"/game.js.gz", "game.js.gz", "application/gzip", asset},  // by its own name: a plain file
        {"/linked.wasm", "game.wasm", "application/wasm", asset},  // a link that stays inside
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        const StaticReply got = ask(c.target);
        ASSERT_EQ(got.httpStatus, 200);
        EXPECT_EQ(got.contentType, c.type);
        EXPECT_EQ(headerOf(got, "Cache-Control"), c.cache);
        EXPECT_EQ(headerOf(got, "X-Content-Type-Options"), "nosniff");
        // No Accept-Encoding was sent, so game.js must come plain although game.js.gz lies beside
        // it. Asking for game.js.gz by name must not declare a coding either, or the client would
        // unpack the file it wanted to keep.
        EXPECT_EQ(headerOf(got, "Content-Encoding"), "");
        // The files were just written, so the exact date is not known here. An HTTP date has a
        // fixed length, as in "Sun, 06 Nov 1994 08:49:37 GMT", which is 29 characters.
        EXPECT_EQ(headerOf(got, "Last-Modified").size(), 29u) << headerOf(got, "Last-Modified");
        EXPECT_EQ(bodyOf(got), fileBytes(c.file));

        // The reply to a HEAD still carries the file, which gives its size; holding back the bytes
        // is therefore left to whoever sends the reply.
        const StaticReply head = ask(c.target, "", "", "HEAD");
        EXPECT_EQ(head.httpStatus, 200);
        EXPECT_EQ(head.contentType, got.contentType);
        EXPECT_EQ(head.headers, got.headers);
        ASSERT_TRUE(head.file);
        EXPECT_EQ(head.file->size(), got.file->size());
    }
    // The compressed copy and the 304 of a hashed file keep its rule.
    const StaticReply packed = ask("/game.0123456789abcdef.wasm", "br");
    EXPECT_EQ(headerOf(packed, "Content-Encoding"), "br");
    EXPECT_EQ(headerOf(packed, "Cache-Control"), hashed);
    // The tag belongs to the brotli copy, so the same Accept-Encoding has to be sent again.
    // Without it the plain file would be chosen, whose tag is a different one.
    const StaticReply kept = ask("/game.0123456789abcdef.wasm", "br", headerOf(packed, "ETag"));
    EXPECT_EQ(kept.httpStatus, 304);
    EXPECT_EQ(headerOf(kept, "Cache-Control"), hashed);
}

// Each would reach a file on disk if it were not refused, or would wait on a pipe.
TEST_F(StaticFilesTest, RefusesWhatLeavesTheRootIsHiddenOrIsNoRegularFileWithThe404) {
    // An absolute path, so "/" + outside begins with two slashes. Dropping its first slash and
    // putting %2F there gives the same path after one decoding: "/tmp/x/outside.txt" becomes
    // "/%2Ftmp/x/outside.txt".
    const std::string outside = _dir.file("outside.txt");
    const std::string cases[] = {
        "/../outside.txt",
        "/%2e%2e/outside.txt",
        "/sub/%2E%2E/%2e%2e/outside.txt",
        "/sub/..%2F..%2Foutside.txt",
        "/..%5Coutside.txt",
        "/%252e%252e/outside.txt",  // decoded once only
        "/" + outside,              // an absolute path stays under the root
        "/%2F" + outside.substr(1),
        "/escape.txt",  // links leading out of the root
        "/escape-dir/outside.txt",
        "/a%5Cb.txt",
        "/index.html%00.png",
        "/index.html%00",
        "/.hidden",
        "/.git/config",
        "/%2egit/config",
        "/sub/.env",
        "/to-hidden",
        "/to-env.txt",
        "/to-git/config",
        "/./index.html",
        "/folder",
        "/folder/",
        "/pipe",
        "/huge.data",
        "/missing.js",
        "/bad%zzescape",
        "index.html",
    };
    for (const std::string& target : cases) {
        SCOPED_TRACE(target);
        for (const char* method : {"GET", "HEAD"}) {
            // If-None-Match "*" matches any file that is found, so a target that got through by
            // mistake would answer 304 or carry an ETag. The 404 has to win over both the
            // condition and the accepted coding.
            const StaticReply got = ask(target, "gzip", "*", method);
            EXPECT_EQ(got.httpStatus, 404);
            EXPECT_FALSE(got.file);
            const Json::Value envelope = parse(got.body);
            EXPECT_EQ(envelope["status"].asInt(), 1);
            EXPECT_EQ(envelope["message"].asString(), "Unknown path.");
            EXPECT_EQ(headerOf(got, "ETag"), "");
        }
    }
}

// "/missing.js" is among the targets to show that the method is judged before the file is looked
// up: it gives 405 here, but 404 for GET.
TEST_F(StaticFilesTest, OtherMethodsAre405AllowingGetAndHead) {
    for (const char* method : {"POST", "PUT", "DELETE", "PATCH", "OPTIONS"}) {
        for (const char* target : {"/", "/game.wasm", "/missing.js"}) {
            SCOPED_TRACE(std::string(method) + " " + target);
            const StaticReply got = ask(target, "", "", method);
            EXPECT_EQ(got.httpStatus, 405);
            EXPECT_FALSE(got.file);
            EXPECT_EQ(headerOf(got, "Allow"), "GET, HEAD");
            EXPECT_EQ(parse(got.body)["status"].asInt(), 1);
        }
    }
}

TEST_F(StaticFilesTest, TheGzipSiblingIsSentOnlyToClientsThatAcceptIt) {
    // An entry that names gzip outweighs "*" in either order, so "gzip;q=0, *" refuses it, while
    // "br, *;q=0.1" accepts it through the wildcard. Coding names ignore case, x-gzip counts as
    // gzip, and a weight of zero means no, however many decimals it has.
    const struct {
        const char* acceptEncoding;
        bool gzip;
    } cases[] = {
        {"gzip", true},
        {"gzip, deflate, br", true},
        {"br;q=1.0, gzip;q=0.8", true},
        {"GZip", true},
        {"x-gzip", true},
        {"*", true},
        {"br, *;q=0.1", true},
        {"gzip ; q=0.001", true},
        {"", false},
        {"identity", false},
        {"br, deflate", false},
        {"gzip;q=0", false},
        {"gzip;q=0.000", false},
        {"gzip;q=0, *", false},
        {"*, gzip;q=0", false},
        {"*;q=0", false},
        {"gzip;q=2", false},  // no weight at all: not taken as a yes
        {"gzip;q=abc", false},
        {"gzipped", false},
    };
    std::set<std::string> tags;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.acceptEncoding);
        const StaticReply got = ask("/game.js", c.acceptEncoding);
        ASSERT_EQ(got.httpStatus, 200);
        EXPECT_EQ(got.contentType, "text/javascript; charset=utf-8");
        // Expected on the plain answer too: a shared cache that stored it must know that another
        // client's Accept-Encoding may lead to different bytes.
        EXPECT_EQ(headerOf(got, "Vary"), "Accept-Encoding");
        EXPECT_EQ(headerOf(got, "Content-Encoding"), c.gzip ? "gzip" : "");
        EXPECT_EQ(bodyOf(got), fileBytes(c.gzip ? "game.js.gz" : "game.js"));
        tags.insert(headerOf(got, "ETag"));
    }
    EXPECT_EQ(tags.size(), 2u);  // one per variant

    // game.wasm has no compressed copy, so its answer does not depend on Accept-Encoding and must
    // not claim that it does.
    const StaticReply alone = ask("/game.wasm", "gzip");
    EXPECT_EQ(headerOf(alone, "Content-Encoding"), "");
    EXPECT_EQ(headerOf(alone, "Vary"), "");
}

// Beside both copies, the coding the client weighs higher is sent, brotli (the smaller) on a tie.
TEST_F(StaticFilesTest, TheBrotliSiblingIsSentWhereTheClientTakesItAtLeastAsGladlyAsGzip) {
    // With "br;q=0.4, gzip;q=0.8" gzip wins by weight; with "*" both weigh 1 and the tie goes to
    // brotli. In "br;q=0, *" brotli is ruled out by its own entry and the wildcard still allows
    // gzip. The coding's token is "br", so "brotli" matches nothing and the plain file is sent.
    const struct {
        const char* acceptEncoding;
        const char* coding;
        const char* file;
    } cases[] = {
        {"gzip, deflate, br", "br", "part.js.br"},
        {"br", "br", "part.js.br"},
        {"BR;q=0.5, gzip;q=0.5", "br", "part.js.br"},
        {"br;q=0.4, gzip;q=0.8", "gzip", "part.js.gz"},
        {"gzip", "gzip", "part.js.gz"},
        {"br;q=0, *", "gzip", "part.js.gz"},
        {"*", "br", "part.js.br"},
        {"br;q=0, gzip;q=0", "", "part.js"},
        {"", "", "part.js"},
        {"brotli", "", "part.js"},
    };
    // Ten requests must yield exactly three tags: each variant keeps its tag from one request to
    // the next and shares it with no other, so a cached copy is never confirmed for a different
    // coding.
    std::set<std::string> tags;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.acceptEncoding);
        const StaticReply got = ask("/part.js", c.acceptEncoding);
        ASSERT_EQ(got.httpStatus, 200);
        EXPECT_EQ(got.contentType, "text/javascript; charset=utf-8");
        EXPECT_EQ(headerOf(got, "Vary"), "Accept-Encoding");
        EXPECT_EQ(headerOf(got, "Content-Encoding"), c.coding);
        EXPECT_EQ(bodyOf(got), fileBytes(c.file));
        tags.insert(headerOf(got, "ETag"));
    }
    EXPECT_EQ(tags.size(), 3u);  // one per variant

    // Without a brotli copy, a client that prefers brotli gets gzip.
    EXPECT_EQ(headerOf(ask("/game.js", "br, gzip;q=0.1"), "Content-Encoding"), "gzip");
}

TEST_F(StaticFilesTest, AMatchingETagIs304WithoutBodyUntilTheFileChanges) {
    const std::string tag = headerOf(ask("/game.wasm"), "ETag");
    ASSERT_EQ(tag.front(), '"');
    // If-None-Match compares weakly, so a W/ prefix makes no difference, and one match anywhere in
    // the list is enough. The quotes are part of the tag: without them the same characters do not
    // match.
    const struct {
        std::string ifNoneMatch;
        bool current;
    } cases[] = {
        {tag, true},
        {"W/" + tag, true},
        {"\"other\", " + tag, true},
        {"\"other\",W/" + tag, true},
        {"*", true},
        {"\"other\"", false},
        {tag.substr(1, tag.size() - 2), false},  // unquoted
        {headerOf(ask("/game.js", "gzip"), "ETag"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ifNoneMatch);
        const StaticReply got = ask("/game.wasm", "", c.ifNoneMatch);
        EXPECT_EQ(got.httpStatus, c.current ? 304 : 200);
        EXPECT_EQ(static_cast<bool>(got.file), !c.current);
        // Empty in both cases: a 304 has no content, and a 200 delivers its bytes through `file`.
        EXPECT_EQ(got.body, "");
        EXPECT_EQ(headerOf(got, "ETag"), tag);
        EXPECT_EQ(headerOf(got, "Cache-Control"), "no-cache");
    }
    // The identity variant's tag does not stand for the gzip one.
    EXPECT_EQ(ask("/game.js", "gzip", headerOf(ask("/game.js"), "ETag")).httpStatus, 200);
    EXPECT_EQ(ask("/", "", headerOf(ask("/"), "ETag")).httpStatus, 304);

    // A new build of the same size within the same second: only its time tells it apart.
    const std::string wasm = _dir.file("web/game.wasm");
    // The time is read before the rewrite, which would change it, and is set again afterwards.
    // fileBytes runs before writeFile empties the file, so the new content has the old size, 8 +
    // 1000 = 1008 bytes. Last-Modified shows whole seconds only, so the tag has to include the
    // finer part of the file's time.
    const auto written = fs::last_write_time(wasm);
    writeFile(wasm, std::string(fileBytes("game.wasm").size(), 'n'));
    fs::last_write_time(wasm, written + std::chrono::milliseconds(1));
    const StaticReply rebuilt = ask("/game.wasm", "", tag);
    EXPECT_EQ(rebuilt.httpStatus, 200);
    EXPECT_NE(headerOf(rebuilt, "ETag"), tag);
    EXPECT_NE(headerOf(rebuilt, "Last-Modified"), "");
}

TEST_F(StaticFilesTest, OnlyOneRangeInsideTheFileTheClientHoldsIsServed) {
    const StaticReply whole = ask("/game.wasm");
    const auto size = static_cast<int64_t>(whole.file->size());
    const std::string tag = headerOf(whole, "ETag");
    // A range is {first, last} with both ends included; a last of -1 means up to the end, and a
    // first of -1 means that many final bytes. The file has 1008 bytes, numbered 0 to 1007, so
    // {1008, -1} and {0, 1008} both miss by one, while {-1, 1013} is served although it asks for
    // more than there is. Unlike If-None-Match, If-Range needs a strong match, so the W/ form of
    // the right tag is refused.
    const struct {
        const char* what;
        std::vector<std::pair<int64_t, int64_t>> ranges;
        std::string ifRange;
        bool served;
    } cases[] = {
        {"none", {}, "", false},
        {"inside", {{10, 19}}, "", true},
        {"to the end", {{10, -1}}, "", true},
        {"the last bytes", {{-1, 100}}, "", true},
        {"more last bytes than the file", {{-1, size + 5}}, "", true},
        {"the last byte", {{size - 1, size - 1}}, "", true},
        {"starting at the end", {{size, -1}}, "", false},
        {"ending past the end", {{0, size}}, "", false},
        {"no last bytes", {{-1, 0}}, "", false},
        {"two ranges", {{0, 1}, {4, 5}}, "", false},
        {"of the file held", {{10, 19}}, tag, true},
        {"of its time", {{10, 19}}, headerOf(whole, "Last-Modified"), true},
        {"of an older file", {{10, 19}}, "\"older\"", false},
        {"of a weak tag", {{10, 19}}, "W/" + tag, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StaticRequest request{"GET", "/game.wasm", "", "", c.ifRange, c.ranges};
        const StaticReply got = _files->answer(request);
        // The status is 200 and the file is attached whether or not the range holds. Only
        // rangeServed tells the caller if it may send the part or has to send the whole.
        EXPECT_EQ(got.httpStatus, 200);
        EXPECT_TRUE(got.file);
        EXPECT_EQ(got.rangeServed, c.served);
    }
    StaticRequest cached{"GET", "/game.wasm", "", tag, "", {{10, 19}}};
    EXPECT_FALSE(_files->answer(cached).rangeServed);  // a 304 sends no bytes at all
}

// `--web-root .` from the service's working folder answered its key, its database and the
// database's journal (device ids, push tokens).
TEST(StaticFilesOwnFiles, TheServicesOwnFilesAreNeverServedThroughAnyPathOrLink) {
    servicetest::TempDir dir;
    ServiceConfig config;
    config.databasePath = dir.file("service.db");  // the key and certificate go beside it
    config.logFile = dir.file("service.log");
    config.saltFile = dir.file("salt.txt");
    for (const char* name : {"index.html", "service.db", "key.pem", "cert.pem", "service.log", "salt.txt"})
        writeFile(dir.file(name), name);
    // Two further names for protected files. A symbolic link can be resolved to its target's path,
    // but a hard link is an equal name for the same file, so comparing paths alone would not
    // recognise copy.data.
    fs::create_symlink("key.pem", dir.file("key-link.txt"));
    fs::create_hard_link(dir.file("service.db"), dir.file("copy.data"));
    std::string error;
    // The service's own files are named when the root is opened, and the journals are created only
    // afterwards. They must be refused all the same, so the check cannot rest on which files
    // existed at this point.
    const std::unique_ptr<StaticFiles> files = StaticFiles::open(dir.path(), error, ownFilesOf(config));
    ASSERT_TRUE(files) << error;
    // Journals come and go while the service runs.
    for (const char* journal : {"service.db-wal", "service.db-shm", "service.db-journal"})
        writeFile(dir.file(journal), journal);

    // Shows that the root does serve ordinary files, so the 404s below come from the protection
    // and not from a root that answers nothing.
    EXPECT_EQ(files->answer({"GET", "/index.html", "", "", "", {}}).httpStatus, 200);
    for (const char* target :
         {"/service.db", "/service.db-wal", "/service.db-shm", "/service.db-journal", "/key.pem", "/cert.pem",
          "/service.log", "/salt.txt", "/key-link.txt", "/copy.data"}) {
        const StaticReply got = files->answer({"GET", target, "", "", "", {}});
        EXPECT_EQ(got.httpStatus, 404) << target;
        EXPECT_FALSE(got.file) << target;
    }
}

// A failed open returns null and gives the reason in `error`; a missing path and a path that is a
// plain file must be told apart by their messages.
TEST(StaticFilesOpen, NeedsAnExistingDirectory) {
    servicetest::TempDir dir;
    writeFile(dir.file("file.txt"), "x");
    std::string error;
    EXPECT_FALSE(StaticFiles::open(dir.file("missing"), error));
    EXPECT_NE(error.find("does not exist"), std::string::npos) << error;
    EXPECT_FALSE(StaticFiles::open(dir.file("file.txt"), error));
    EXPECT_NE(error.find("is not a directory"), std::string::npos) << error;
}

}  // namespace
}  // namespace service
