// HTTP on one worker thread driving curl's multi interface.
#include <curl/curl.h>

#include <chrono>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/core/Log.h"
#include "engine/platform/HttpTransport.h"
#include "engine/platform/desktop/CurlTransfer.h"

namespace engine {
namespace {

// Jobs go from start() through _queue to the worker thread, which owns the active transfers and
// passes each result to _done on that thread. _mutex guards _queue and _stopping only; it is not
// held while _done runs, so a slow callback does not block start(). Jobs still queued or in
// progress at destruction get no _done call.
class CurlTransport final : public HttpTransport {
public:
    explicit CurlTransport(Done done) : _done(std::move(done)) {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        _multi = curl_multi_init();
    }

    // The order matters: _stopping is set before the wake-up so that the woken worker sees it, and
    // the join comes before the cleanup because the worker uses _multi until it returns. _worker
    // is not joinable if no job was ever started.
    ~CurlTransport() override {
        {
            std::lock_guard<std::mutex> lock(_mutex);
            _stopping = true;
            _queue.clear();
        }
        if (_multi) curl_multi_wakeup(_multi);
        if (_worker.joinable()) _worker.join();
        if (_multi) curl_multi_cleanup(_multi);
        curl_global_cleanup();
    }
    CurlTransport(const CurlTransport&) = delete;
    CurlTransport& operator=(const CurlTransport&) = delete;

    // The worker starts with the first job.
    void start(HttpJob job) override {
        {
            std::lock_guard<std::mutex> lock(_mutex);
            _queue.push_back(std::move(job));
        }
        // _worker is read and set outside the lock, so calls to start() must not overlap.
        if (!_worker.joinable()) _worker = std::thread([this] { workerLoop(); });
        if (_multi) curl_multi_wakeup(_multi);  // the one call another thread makes on it
    }

    std::string systemAuthorities() const override { return CurlTransfer::systemAuthorities(); }

private:
    void workerLoop() {
        // The worker runs even without a multi handle, so that each job taken from the queue is
        // still answered, with a failure.
        if (!_multi) log("HttpClient: curl could not make a multi handle; every request fails");
        std::map<CURL*, std::unique_ptr<CurlTransfer>> active;
        while (takeQueuedJobs(active)) {
            int running = 0;
            if (_multi) {
                curl_multi_perform(_multi, &running);
                finishDoneTransfers(active);
            }
            // Sleeps until a socket is ready, a time-out is due or start()/stop wakes it up.
            if (!_multi || curl_multi_poll(_multi, nullptr, 0, 1000, nullptr) != CURLM_OK)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        // Stopping: the exchanges in progress are dropped unanswered.
        for (auto& [handle, transfer] : active) curl_multi_remove_handle(_multi, handle);
    }

    bool takeQueuedJobs(std::map<CURL*, std::unique_ptr<CurlTransfer>>& active) {
        std::deque<HttpJob> jobs;
        {
            std::lock_guard<std::mutex> lock(_mutex);
            if (_stopping) return false;
            // Swapping empties the queue in one step, so the lock is not held while transfers are
            // made or _done is called.
            jobs.swap(_queue);
        }
        for (HttpJob& job : jobs) {
            auto transfer = std::make_unique<CurlTransfer>(std::move(job));
            CURL* handle = transfer->handle();
            if (!_multi || !handle || curl_multi_add_handle(_multi, handle) != CURLM_OK) {
                _done(transfer->failWithoutStarting("cannot start a transfer"));
                continue;
            }
            active.emplace(handle, std::move(transfer));
        }
        return true;
    }

    void finishDoneTransfers(std::map<CURL*, std::unique_ptr<CurlTransfer>>& active) {
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(_multi, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            CURL* handle = message->easy_handle;
            // The message belongs to curl and is invalid once its handle is removed, so the handle
            // and outcome are copied out first.
            const CURLcode outcome = message->data.result;
            auto found = active.find(handle);
            curl_multi_remove_handle(_multi, handle);
            if (found == active.end()) continue;
            // The result is taken before the erase, which destroys the transfer and its easy
            // handle.
            HttpResult result = found->second->finish(outcome);
            active.erase(found);
            _done(std::move(result));
        }
    }

    Done _done;
    CURLM* _multi = nullptr;
    std::mutex _mutex;
    std::deque<HttpJob> _queue;
    bool _stopping = false;
    std::thread _worker;
};

}  // namespace

std::unique_ptr<HttpTransport> makeHttpTransport(HttpTransport::Done done) {
    return std::make_unique<CurlTransport>(std::move(done));
}

}  // namespace engine
