/*
 * Runs HTTP jobs on one worker thread with libcurl's multi interface. submit queues a job under
 * the mutex and wakes the worker, whose loop turns queued jobs into transfers, lets curl work on
 * them, reports the finished ones and sleeps until something happens. The queue and the stop flag
 * are shared between threads; the transfers belong to the worker alone. The destructor has to stop
 * and join the worker before it frees the multi handle.
 */
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

#include "net/CurlLibrary.h"
#include "net/HttpTransport.h"

namespace engine {
namespace {

// The transport is made only when the library opened (see HttpTransport's constructor).
const CurlLibrary& curl()
{
    return *CurlLibrary::lib();
}

// curl keeps pointers to this object and into its job and error text, so it must stay at one
// address until its easy handle is cleaned up. That is why the map holds it by unique_ptr.
struct Transfer {
    HttpJob job;
    CURL* easy = nullptr;
    std::vector<char> data;
    bool tooLarge = false;
    char error[CURL_ERROR_SIZE] = {};
};

// Takes bytes only up to the cap; a larger body aborts the transfer.
size_t takeBytes(char* bytes, size_t size, size_t count, void* user)
{
    Transfer* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    if (t->data.size() + n > t->job.maxBodyBytes) {
        // Taking fewer bytes than offered makes curl abort with a write error; the flag tells
        // finish the true cause. With a cap of 1000 and 900 held, a block of 200 is refused whole.
        t->tooLarge = true;
        return 0;
    }
    t->data.insert(t->data.end(), bytes, bytes + n);
    return n;
}

void configure(Transfer& t)
{
    CURL* e = t.easy;
    curl().easy_setopt(e, CURLOPT_URL, t.job.url.c_str());
    curl().easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are held to the same protocols, so a server cannot lead the transfer to a file:
    // address.
    curl().easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl().easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl().easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
    // Keeps curl from using signals for its timeouts, which do not go well with threads.
    curl().easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl().easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, t.job.connectMillis);
    curl().easy_setopt(e, CURLOPT_TIMEOUT_MS, t.job.totalMillis);
    // Refuses a body whose announced length is over the cap; takeBytes catches those with no
    // announced length.
    curl().easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.job.maxBodyBytes));
    curl().easy_setopt(e, CURLOPT_WRITEFUNCTION, takeBytes);
    curl().easy_setopt(e, CURLOPT_WRITEDATA, &t);
    curl().easy_setopt(e, CURLOPT_ERRORBUFFER, t.error);
    curl().easy_setopt(e, CURLOPT_PRIVATE, &t);
    if (t.job.post) {
        // With the size given, the body may hold zero bytes. curl does not copy it, so job.body
        // must stay unchanged during the transfer.
        curl().easy_setopt(e, CURLOPT_POSTFIELDSIZE, static_cast<long>(t.job.body.size()));
        curl().easy_setopt(e, CURLOPT_POSTFIELDS, t.job.body.c_str());
    }
}

HttpResult finish(Transfer& t, CURLcode code)
{
    HttpResult r;
    r.id = t.job.id;
    curl().easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &r.code);
    // Checked first, because the abort from takeBytes arrives as a plain write error.
    if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        r.error = "response body larger than " + std::to_string(t.job.maxBodyBytes) + " bytes";
    } else if (code != CURLE_OK) {
        // The buffer has the more exact text, but curl does not fill it for each failure.
        r.error = t.error[0] ? t.error : curl().easy_strerror(code);
    } else if (r.code < 200 || r.code > 299) {
        // The code is passed on but the body is not: a 404 gives code 404, the error "HTTP status
        // 404" and no data.
        r.error = "HTTP status " + std::to_string(r.code);
    } else {
        r.succeeded = true;
        r.data = std::move(t.data);
    }
    return r;
}

}  // namespace

struct HttpTransport::Worker {
    Done done;
    // Stays null when the library could not be opened, which is how submit and the destructor know
    // that there is no worker.
    CURLM* multi = nullptr;
    std::mutex mutex;
    std::deque<HttpJob> incoming;                        // guarded by mutex
    bool stopping = false;                               // guarded by mutex
    std::map<CURL*, std::unique_ptr<Transfer>> running;  // worker thread only
    std::thread thread;

    void run();
    bool takeIncoming();  // false once stopping
    void collectFinished();
};

HttpTransport::HttpTransport(Done done) : m_worker(new Worker)
{
    m_worker->done = std::move(done);
    // Without the library there is no worker: every request fails at once (submit).
    if (!CurlLibrary::lib())
        return;
    m_worker->multi = curl().multi_init();
    // The thread uses the bare pointer, which holds because the destructor joins it before the
    // Worker goes.
    m_worker->thread = std::thread([w = m_worker.get()] { w->run(); });
}

HttpTransport::~HttpTransport()
{
    if (!m_worker->multi)
        return;
    {
        std::lock_guard<std::mutex> lock(m_worker->mutex);
        m_worker->stopping = true;
    }
    // Ends a multi_poll that could otherwise sleep for up to a second.
    curl().multi_wakeup(m_worker->multi);
    m_worker->thread.join();
    curl().multi_cleanup(m_worker->multi);
}

void HttpTransport::submit(HttpJob job)
{
    if (!m_worker->multi) {
        HttpResult result;
        result.id = job.id;
        result.error = "the HTTP library (libcurl) cannot be opened";
        m_worker->done(std::move(result));
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_worker->mutex);
        m_worker->incoming.push_back(std::move(job));
    }
    // If the worker is not in multi_poll at this moment, curl remembers the wakeup and the next
    // poll returns at once.
    curl().multi_wakeup(m_worker->multi);
}

bool HttpTransport::Worker::takeIncoming()
{
    std::deque<HttpJob> jobs;
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (stopping)
            return false;
        // Swapped out so that the lock is not held while the transfers are set up.
        jobs.swap(incoming);
    }
    for (HttpJob& job : jobs) {
        auto t = std::make_unique<Transfer>();
        t->job = std::move(job);
        t->easy = curl().easy_init();
        configure(*t);
        curl().multi_add_handle(multi, t->easy);
        running.emplace(t->easy, std::move(t));
    }
    return true;
}

void HttpTransport::Worker::collectFinished()
{
    int left = 0;
    while (CURLMsg* message = curl().multi_info_read(multi, &left)) {
        if (message->msg != CURLMSG_DONE)
            continue;
        CURL* easy = message->easy_handle;
        // Copied now, as the message is no longer valid once the handle has been removed.
        CURLcode code = message->data.result;
        auto found = running.find(easy);
        if (found == running.end())
            continue;
        // Needs the easy handle for the status code, so it comes before the cleanup.
        HttpResult result = finish(*found->second, code);
        curl().multi_remove_handle(multi, easy);
        curl().easy_cleanup(easy);
        running.erase(found);
        done(std::move(result));
    }
}

void HttpTransport::Worker::run()
{
    while (takeIncoming()) {
        int active = 0;
        curl().multi_perform(multi, &active);
        collectFinished();
        // Wakes for network activity, curl's own timers, a new job or the stop.
        curl().multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    // The handles go before the transfers, whose memory they point to.
    for (auto& entry : running) {
        curl().multi_remove_handle(multi, entry.first);
        curl().easy_cleanup(entry.first);
    }
    running.clear();
}

}  // namespace engine
