// HTTP through the browser's fetch: asynchronous on the page's own event loop, the browser
// checking HTTPS peers itself. Same-origin requests need no cross-origin setup.
#include <emscripten/fetch.h>

#include <cstring>
#include <set>
#include <string>
#include <utility>

#include "engine/platform/HttpTransport.h"

namespace engine {
namespace {

bool isHttpUrl(const std::string& url) { return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0; }

// "Name: value" lines as the fetch API takes them: name, value, ..., null. It stays where it is
// made, since the pointers point into the parts.
struct HeaderList {
    std::vector<std::string> parts;
    std::vector<const char*> pointers;

    // With copying deleted there is no implicit move either, so a list can only be built directly
    // in its final place, as start() does inside the Exchange.
    HeaderList(const HeaderList&) = delete;
    HeaderList& operator=(const HeaderList&) = delete;

    explicit HeaderList(const std::vector<std::string>& lines) {
        for (const std::string& line : lines) {
            const size_t colon = line.find(':');
            // A line with no colon has no name to send and is skipped.
            if (colon == std::string::npos) continue;
            // Spaces after the colon are dropped: "Accept:  text/html" becomes the parts "Accept"
            // and "text/html".
            size_t start = colon + 1;
            while (start < line.size() && line[start] == ' ') ++start;
            parts.push_back(line.substr(0, colon));
            parts.push_back(line.substr(start));
        }
        // Pointers are taken only once all parts are in. A growing vector moves its strings, and a
        // short string keeps its characters inside itself, so earlier pointers would dangle.
        for (const std::string& part : parts) pointers.push_back(part.c_str());
        pointers.push_back(nullptr);
    }
};

std::vector<std::string> responseHeaders(emscripten_fetch_t* fetch) {
    std::vector<std::string> lines;
    const size_t length = emscripten_fetch_get_response_headers_length(fetch);
    if (length == 0) return lines;
    // One byte more than the reported length, for the terminating null the call writes.
    std::string text(length + 1, '\0');
    emscripten_fetch_get_response_headers(fetch, text.data(), text.size());
    size_t start = 0;
    while (start < length) {
        size_t end = text.find('\n', start);
        // The last line may lack a newline; it then ends at the reported length, which also ends
        // the loop.
        if (end == std::string::npos || end > length) end = length;
        // Lines come apart at '\n', so a carriage return is still at the end and is trimmed. The
        // blank line that closes the headers becomes empty and is left out.
        std::string line = text.substr(start, end - start);
        while (!line.empty() && (line.back() == '\r' || line.back() == '\0')) line.pop_back();
        if (!line.empty()) lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

// Runs each job as one browser fetch. start() ties the fetch to a heap-allocated Exchange through
// userData, and finished() turns the outcome into an HttpResult, frees both and calls _done.
class FetchTransport final : public HttpTransport {
public:
    explicit FetchTransport(Done done) : _done(std::move(done)) {}
    ~FetchTransport() override {
        // Closing a fetch in progress aborts it; its callbacks no longer run.
        for (emscripten_fetch_t* fetch : _active) {
            delete static_cast<Exchange*>(fetch->userData);
            emscripten_fetch_close(fetch);
        }
    }
    FetchTransport(const FetchTransport&) = delete;
    FetchTransport& operator=(const FetchTransport&) = delete;

    // A refused URL is answered through _done before this returns, so the caller must be ready for
    // its callback during the call.
    void start(HttpJob job) override {
        if (!isHttpUrl(job.url)) {
            _done(failure(job.id, "only http and https are fetched"));
            return;
        }
        // The attributes hold bare pointers to the headers and body, which must last as long as
        // the request. The Exchange owns both and is deleted in finished().
        auto* exchange = new Exchange{this, job.id, job.maxResponseBytes, HeaderList(job.headers), std::move(job.body)};
        emscripten_fetch_attr_t attr;
        emscripten_fetch_attr_init(&attr);
        std::strcpy(attr.requestMethod, methodName(job.type));
        // Asks for the whole body in memory, which is where finished() reads it from.
        attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
        attr.requestHeaders = exchange->headers.pointers.data();
        if (!exchange->body.empty()) {
            attr.requestData = exchange->body.data();
            attr.requestDataSize = exchange->body.size();
        }
        // A zero or negative limit is passed as 0, which means no time limit.
        attr.timeoutMSecs = static_cast<unsigned long>(job.totalTimeoutMs > 0 ? job.totalTimeoutMs : 0);
        attr.userData = exchange;
        attr.onsuccess = &FetchTransport::finished;
        attr.onerror = &FetchTransport::finished;
        emscripten_fetch_t* fetch = emscripten_fetch(&attr, job.url.c_str());
        if (fetch) _active.insert(fetch);
    }

    std::string systemAuthorities() const override { return {}; }

private:
    struct Exchange {
        FetchTransport* transport;
        uint64_t id;
        size_t maxResponseBytes;
        HeaderList headers;
        std::vector<char> body;
    };

    static const char* methodName(HttpRequest::Type type) {
        return type == HttpRequest::Type::POST ? "POST" : "GET";
    }

    // Also the starting point for successful answers: finished() calls it with an empty reason,
    // then fills in the rest.
    static HttpResult failure(uint64_t id, std::string why) {
        HttpResult result;
        result.id = id;
        result.error = std::move(why);
        return result;
    }

    // Success and error alike: an HTTP error status is still an answer; status 0 is none.
    static void finished(emscripten_fetch_t* fetch) {
        auto* exchange = static_cast<Exchange*>(fetch->userData);
        FetchTransport* transport = exchange->transport;
        HttpResult result = failure(exchange->id, "");
        if (fetch->status == 0) {
            // The browser's own status text is preferred; the fixed sentence stands in when it is
            // empty.
            result.error = fetch->statusText[0] ? fetch->statusText : "no answer (network error or time-out)";
        } else if (fetch->numBytes > exchange->maxResponseBytes) {
            // A body of exactly the limit passes: with a limit of 1000 bytes, 1000 are accepted
            // and 1001 refused. The refused body is not copied into the result.
            result.error = "the response is larger than " + std::to_string(exchange->maxResponseBytes) + " bytes";
        } else {
            result.succeeded = true;
            result.code = fetch->status;
            result.body.assign(fetch->data, fetch->data + fetch->numBytes);
            result.headers = responseHeaders(fetch);
        }
        // The result holds copies of the body and headers by now, so the fetch can be closed. It
        // leaves _active first, so the destructor does not meet a closed fetch. _done comes last,
        // when nothing of this exchange is left, and may start another request.
        transport->_active.erase(fetch);
        delete exchange;
        emscripten_fetch_close(fetch);
        transport->_done(std::move(result));
    }

    Done _done;
    // Fetches started and not yet finished, which the destructor has to close.
    std::set<emscripten_fetch_t*> _active;
};

}  // namespace

std::unique_ptr<HttpTransport> makeHttpTransport(HttpTransport::Done done) {
    return std::make_unique<FetchTransport>(std::move(done));
}

}  // namespace engine
