#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "service/ServedFile.h"

namespace service {

// What a static request carries that its answer depends on; header values are "" when absent.
struct StaticRequest {
    std::string method;
    std::string target;  // raw path and query, as the request line has it
    std::string acceptEncoding;
    std::string ifNoneMatch;
    std::string ifRange;
    std::vector<std::pair<int64_t, int64_t>> ranges;  // as the HTTP layer read Range; -1: not given
};

struct StaticReply {
    int httpStatus = 200;
    std::string contentType;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;                        // a refusal's envelope
    std::shared_ptr<const ServedFile> file;  // on 200, to GET and HEAD alike: the bytes to send
    bool rangeServed = false;                // the one range asked for is sent (206), not the file
    std::string reason;                      // for the access log only: why nothing was served
};

// The browser edition's files under one folder, answered for GET and HEAD: "/" and any path
// ending in "/" is that folder's index.html, the query is ignored, and only regular files
// whose real path (symbolic links followed) lies inside the folder, passes through no hidden
// name there, and is none of the service's own files are served. A precompressed
// FILE.gz beside FILE is sent instead when the client accepts gzip. One byte range is served
// when it lies inside the file the client holds; anything else gets the whole file. Safe to
// call from many threads.
class StaticFiles {
public:
    static constexpr uint64_t kMaxFileBytes = uint64_t{256} << 20;

    // Null with `error` set when `root` is not an existing directory. The files at `keptBack`
    // (the service's database, key, log…) are never served, through whatever path or link.
    static std::unique_ptr<StaticFiles> open(const std::string& root, std::string& error,
                                             std::vector<std::string> keptBack = {});

    StaticReply answer(const StaticRequest& request) const;

    const std::filesystem::path& root() const { return _root; }

private:
    StaticFiles(std::filesystem::path root, std::vector<std::string> keptBack)
        : _root(std::move(root)), _keptBack(std::move(keptBack)) {}
    std::shared_ptr<const ServedFile> openInside(const std::string& relative) const;
    // A precompressed copy beside a file, when there is one within the size cap.
    std::shared_ptr<const ServedFile> packedCopy(const std::string& relative) const;
    bool isKeptBack(const ServedFile& file) const;

    std::filesystem::path _root;  // canonical
    // Looked up at each request: a journal comes and goes, a key may be replaced.
    std::vector<std::string> _keptBack;
};

}  // namespace service
