/*
 * Answers GET and HEAD requests with files from one folder, or with an error envelope. `answer`
 * turns the target into a relative path, has `openInside` resolve and check it, looks for packed
 * copies beside the file, and picks the one the client accepts. The validators are computed from
 * the copy chosen, and they decide between a 304, one range and the whole file. Nothing is changed
 * after `open`, and each request looks at the file system afresh.
 */
#include "service/StaticFiles.h"

#include <sys/stat.h>

#include <algorithm>

#include "service/AcceptEncoding.h"
#include "service/CacheControl.h"
#include "service/CacheValidators.h"
#include "service/Envelope.h"
#include "service/MediaType.h"
#include "service/ShownText.h"
#include "service/WebPath.h"

namespace service {
namespace {

// Becomes part of the entity tag, so that the plain, gzip and brotli forms of one file never share
// a tag.
const char* codingSuffixOf(PackedCoding coding) {
    return coding == PackedCoding::BROTLI ? "-br" : coding == PackedCoding::GZIP ? "-gz" : "";
}

const char* const kJson = "application/json; charset=utf-8";

StaticReply refused(const Reply& envelope) {
    StaticReply reply;
    reply.httpStatus = envelope.httpStatus;
    reply.contentType = kJson;
    reply.body = envelopeText(envelope);
    reply.reason = envelope.reason;
    reply.headers.emplace_back("X-Content-Type-Options", "nosniff");
    return reply;
}

StaticReply methodRefused(const std::string& method) {
    StaticReply reply = refused(refusal(405, ApiStatus::API_REFUSED, "Only GET and HEAD are accepted.",
                                        "method " + shownText(method, 16)));
    reply.headers.emplace_back("Allow", "GET, HEAD");
    return reply;
}

// Compares whole path components, so /srv/website does not count as inside /srv/web, as a text
// prefix would have it. The folder itself is not inside either. Both paths must be canonical,
// since ".." and links are not resolved here.
bool liesInside(const std::filesystem::path& path, const std::filesystem::path& folder) {
    const auto [inFolder, inPath] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
    return inFolder == folder.end() && inPath != path.end();
}

// The HTTP layer sends a range as it is asked for, neither checked against the file nor cut to
// its end, and several ranges could each ask for the whole 20 MB again: only one range inside
// the file, of the version the client holds (If-Range), is worth sending on its own.
bool servesRange(const StaticRequest& request, uint64_t size, const std::string& entityTag,
                 const std::string& lastModified) {
    if (request.ranges.size() != 1) return false;
    // If-Range may hold either validator; when neither matches, the client's part is of another
    // version and it needs the whole file.
    if (!request.ifRange.empty() && request.ifRange != entityTag && request.ifRange != lastModified)
        return false;
    const auto [first, last] = request.ranges.front();
    // Signed, so that it compares correctly with the -1 that stands for a missing bound.
    const auto length = static_cast<int64_t>(size);
    if (first < 0) return last > 0 && length > 0;  // the last `last` bytes
    // With 1000 bytes, (0, 499) and the open-ended (900, -1) pass, while (900, 1000) and (1000,
    // -1) do not, as the last valid position is 999.
    return first < length && (last < 0 || (last >= first && last < length));
}

}  // namespace

std::unique_ptr<StaticFiles> StaticFiles::open(const std::string& root, std::string& error,
                                               std::vector<std::string> keptBack) {
    std::error_code failed;
    // Links in the root are resolved once here, so that the canonical paths in `openInside` can be
    // compared with it.
    std::filesystem::path real = std::filesystem::canonical(root, failed);
    if (failed) {
        error = "the web root '" + root + "' does not exist";
        return nullptr;
    }
    if (!std::filesystem::is_directory(real, failed)) {
        error = "the web root '" + root + "' is not a directory";
        return nullptr;
    }
    return std::unique_ptr<StaticFiles>(new StaticFiles(std::move(real), std::move(keptBack)));
}

// The rules hold for where a path leads, not how it is spelt: links are resolved first.
std::shared_ptr<const ServedFile> StaticFiles::openInside(const std::string& relative) const {
    std::error_code failed;
    const std::filesystem::path real = std::filesystem::canonical(_root / relative, failed);
    // The hidden-name rule looks at the part below the root, so a dot folder in the root's own
    // path does no harm. A missing file has already failed in canonical.
    if (failed || !liesInside(real, _root) || isHiddenPath(real.lexically_relative(_root))) return nullptr;
    std::shared_ptr<const ServedFile> file = ServedFile::open(real.string());
    return file && !isKeptBack(*file) ? file : nullptr;
}

// By the file itself (device and inode), so a hard link or another spelling of its path is
// refused too.
bool StaticFiles::isKeptBack(const ServedFile& file) const {
    for (const std::string& path : _keptBack) {
        struct stat status {};
        // A kept-back path that does not exist at the moment is skipped.
        if (stat(path.c_str(), &status) == 0 && status.st_dev == file.device() &&
            status.st_ino == file.inode())
            return true;
    }
    return false;
}

std::shared_ptr<const ServedFile> StaticFiles::packedCopy(const std::string& relative) const {
    std::shared_ptr<const ServedFile> copy = openInside(relative);
    // A copy over the cap counts as absent, so the client gets the plain file instead of a
    // refusal.
    return copy && copy->size() <= kMaxFileBytes ? copy : nullptr;
}

StaticReply StaticFiles::answer(const StaticRequest& request) const {
    if (request.method != "GET" && request.method != "HEAD") return methodRefused(request.method);
    const std::optional<std::string> relative =
        webFilePath(request.target.substr(0, request.target.find('?')));
    if (!relative) return refused(unknownPath("refused file path"));
    const std::shared_ptr<const ServedFile> file = openInside(*relative);
    // The plain file must exist even if a packed copy would be sent: app.js.gz alone does not
    // answer for app.js.
    if (!file) return refused(unknownPath("no such file"));
    if (file->size() > kMaxFileBytes) return refused(unknownPath("file too large to serve"));

    // The copies go through `openInside` too, so a link named FILE.gz cannot lead out of the
    // folder.
    const std::shared_ptr<const ServedFile> gzipped = packedCopy(*relative + ".gz");
    const std::shared_ptr<const ServedFile> brotli = packedCopy(*relative + ".br");
    const PackedCoding coding =
        packedCodingFor(request.acceptEncoding, brotli != nullptr, gzipped != nullptr);
    const std::shared_ptr<const ServedFile>& served = coding == PackedCoding::BROTLI ? brotli
                                                      : coding == PackedCoding::GZIP ? gzipped
                                                                                     : file;
    const std::string entityTag = entityTagOf(served->size(), served->modified(), codingSuffixOf(coding));
    const std::string lastModified = httpDate(served->modified().tv_sec);

    StaticReply reply;
    // Taken from the requested name, so a packed app.js is still announced as a script and not as
    // an archive.
    reply.contentType = mediaTypeOf(*relative);
    reply.headers = {
        {"ETag", entityTag},
        {"Last-Modified", lastModified},
        {"Cache-Control", cacheControlOf(*relative)},
        {"X-Content-Type-Options", "nosniff"},
    };
    // Sent with the plain file as well, because a cache must know that another client could get a
    // packed copy from the same address.
    if (gzipped || brotli) reply.headers.emplace_back("Vary", "Accept-Encoding");
    // Comes after the headers above, which a 304 carries too, and before any file is attached, as
    // it has no body.
    if (ifNoneMatchHits(request.ifNoneMatch, entityTag)) {
        reply.httpStatus = 304;
        return reply;
    }
    if (coding != PackedCoding::NONE)
        reply.headers.emplace_back("Content-Encoding", coding == PackedCoding::BROTLI ? "br" : "gzip");
    reply.file = served;
    // The range counts bytes of the copy being sent, so for a packed copy it is checked against
    // the packed size.
    reply.rangeServed = servesRange(request, served->size(), entityTag, lastModified);
    return reply;
}

}  // namespace service
