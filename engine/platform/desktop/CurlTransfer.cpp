/*
 * Carries one HTTP exchange on a curl easy handle. The constructor copies the job's settings into
 * the handle, the two static callbacks gather headers and body into _result while curl runs, and
 * finish turns curl's outcome into the result handed out. Curl holds pointers into this object, so
 * it must stay at one address until the handle is cleaned up.
 */
#include "engine/platform/desktop/CurlTransfer.h"

#include <algorithm>
#include <optional>

#include "engine/core/Log.h"
#include "engine/resource/FileUtils.h"

namespace engine {

CurlTransfer::CurlTransfer(HttpJob job) : _job(std::move(job)) {
    _result.id = _job.id;
    _easy = curl_easy_init();
    // Without a handle no option is set; failWithoutStarting still works then, as it never uses
    // _easy.
    if (_easy) configure();
}

CurlTransfer::~CurlTransfer() {
    // The handle goes first: curl does not copy the header list but refers to it until cleanup.
    if (_easy) curl_easy_cleanup(_easy);
    if (_headerList) curl_slist_free_all(_headerList);
}

void CurlTransfer::configure() {
    curl_easy_setopt(_easy, CURLOPT_PRIVATE, this);
    curl_easy_setopt(_easy, CURLOPT_URL, _job.url.c_str());
    curl_easy_setopt(_easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(_easy, CURLOPT_NOSIGNAL, 1L);  // signals are process-wide; this is a thread
    curl_easy_setopt(_easy, CURLOPT_CONNECTTIMEOUT_MS, _job.connectTimeoutMs);
    curl_easy_setopt(_easy, CURLOPT_TIMEOUT_MS, _job.totalTimeoutMs);
    curl_easy_setopt(_easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    // Curl takes whole seconds here, and 0 would switch the stall check off: 2500 ms becomes 2,
    // while 400 ms becomes 0 and is raised to 1.
    curl_easy_setopt(_easy, CURLOPT_LOW_SPEED_TIME, std::max(1L, _job.readTimeoutMs / 1000));
    // Verification is not a setting: a peer that cannot prove its name is never talked to.
    curl_easy_setopt(_easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(_easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(_easy, CURLOPT_USERAGENT, "Ovivolley");
    curl_easy_setopt(_easy, CURLOPT_ERRORBUFFER, _errorText.data());
    if (_job.trustBundle) {
        // The blob struct is local; CURL_BLOB_COPY makes curl keep its own copy of the bytes.
        curl_blob blob{const_cast<char*>(_job.trustBundle->data()), _job.trustBundle->size(), CURL_BLOB_COPY};
        curl_easy_setopt(_easy, CURLOPT_CAINFO_BLOB, &blob);
    }
    for (const std::string& line : _job.headers) {
        // A failed append returns null but leaves the old list intact, so _headerList is replaced
        // only on success and can still be freed.
        curl_slist* longer = curl_slist_append(_headerList, line.c_str());
        if (!longer) break;
        _headerList = longer;
    }
    if (_headerList) curl_easy_setopt(_easy, CURLOPT_HTTPHEADER, _headerList);
    if (_job.type == HttpRequest::Type::POST) {
        curl_easy_setopt(_easy, CURLOPT_POST, 1L);
        // The size must be set before COPYPOSTFIELDS, which copies that many bytes at once;
        // otherwise curl would measure the body as a C string and stop at a zero byte.
        curl_easy_setopt(_easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(_job.body.size()));
        curl_easy_setopt(_easy, CURLOPT_COPYPOSTFIELDS, _job.body.data());
    }
    // A declared length over the cap stops at the headers; an undeclared one at the cap.
    curl_easy_setopt(_easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(_job.maxResponseBytes));
    curl_easy_setopt(_easy, CURLOPT_WRITEFUNCTION, &CurlTransfer::appendBody);
    curl_easy_setopt(_easy, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(_easy, CURLOPT_HEADERFUNCTION, &CurlTransfer::appendHeader);
    curl_easy_setopt(_easy, CURLOPT_HEADERDATA, &_result.headers);
}

// Curl calls this for each piece of the body. With a cap of 1000 and 900 bytes held, a piece of
// 100 fits exactly, while one of 200 is refused whole.
size_t CurlTransfer::appendBody(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<CurlTransfer*>(user);
    std::vector<char>& body = transfer->_result.body;
    const size_t length = size * count;
    if (body.size() + length > transfer->_job.maxResponseBytes) {
        transfer->_tooLarge = true;
        return 0;  // makes curl stop with a write error
    }
    body.insert(body.end(), data, data + length);
    return length;
}

// Called once per header line, the status line included; the blank line that ends the headers is
// dropped. Returning anything but the full size would abort the transfer.
size_t CurlTransfer::appendHeader(char* data, size_t size, size_t count, void* user) {
    auto* headers = static_cast<std::vector<std::string>*>(user);
    std::string line(data, size * count);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    if (!line.empty()) headers->push_back(std::move(line));
    return size * count;
}

HttpResult CurlTransfer::finish(CURLcode outcome) {
    long status = 0;
    curl_easy_getinfo(_easy, CURLINFO_RESPONSE_CODE, &status);
    _result.code = status > 0 ? status : -1;
    // Only the transfer counts here: a 404 that arrived whole is a success with code 404.
    _result.succeeded = outcome == CURLE_OK;
    // Tested first because a stop in appendBody reaches us as a plain write error. The status code
    // is kept in this case, unlike for the failures below.
    if (_tooLarge || outcome == CURLE_FILESIZE_EXCEEDED) {
        _result.succeeded = false;
        _result.body.clear();  // a cut-off body is no answer at all
        _result.error = "the response is larger than " + std::to_string(_job.maxResponseBytes) + " bytes";
    } else if (!_result.succeeded) {
        // A peer that died or stalled after its status line gave no answer either: the caller
        // must see what it sees for a dead server, not a 200 with half a body.
        _result.code = -1;
        _result.body.clear();
        // Curl's own message is more specific, but it may leave the buffer empty.
        _result.error = _errorText[0] ? _errorText.data() : curl_easy_strerror(outcome);
    }
    // Moves the result out, so a transfer can be finished only once.
    return std::move(_result);
}

HttpResult CurlTransfer::failWithoutStarting(const std::string& why) {
    _result.succeeded = false;
    _result.code = -1;
    _result.error = why;
    return std::move(_result);
}

std::string CurlTransfer::systemAuthorities() {
    const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
    std::vector<std::string> candidates;
    // An older libcurl returns a shorter struct, so its age is checked before cainfo is read;
    // cainfo itself may be null. Curl's own path is tried first, and the first readable file wins.
    if (info->age >= CURLVERSION_NINTH && info->cainfo) candidates.emplace_back(info->cainfo);
    candidates.emplace_back("/etc/ssl/certs/ca-certificates.crt");
    for (const std::string& path : candidates) {
        if (std::optional<std::string> bundle = FileUtils::readFileAtPath(path)) return *bundle;
    }
    log("HttpClient: no system certificate bundle found; only the extra certificate is trusted");
    return {};
}

}  // namespace engine
