#pragma once
// The HTTP client: requests are queued and performed off the main thread (one worker
// thread in builds that have one); each response is handed to its request's callback
// on the main thread, inside a later Theatre::step. The main thread never waits on the
// network.
//
// Limits, so that no server can hang or flood the game: a time limit for reaching the
// server (setConnectTimeout, default 30 s) and one for the whole request
// (setTotalTimeout, default 60 s); a cap on the body (1 MiB by default: a larger body
// fails the request and is never kept whole in memory); only http and https, also for
// redirects, of which at most 5 are followed.
//
// shutdown() stops the worker at once, abandoning transfers in flight; responses
// that had not been delivered are dropped and their callbacks never run.
#include <cstddef>
#include <map>
#include <memory>
#include <string>

namespace engine {

class HttpRequest;
class HttpTransport;
struct HttpResult;

class HttpClient {
public:
    static HttpClient* shared();
    static void shutdown();
    // The address as it may be logged: credentials in it ("user:password@") become
    // "***@", whatever the form of the address (with a scheme, scheme-relative "//...",
    // or with neither).
    static std::string urlForLog(const std::string& url);

    void setConnectTimeout(int seconds);
    int getConnectTimeout() const { return m_connectSeconds; }
    // The limit for the whole request, from the start to the last byte.
    void setTotalTimeout(int seconds);
    void setMaxBodyBytes(std::size_t bytes) { m_maxBodyBytes = bytes; }

    // Retains the request until its callback has run. A request without an address
    // fails like any other, through its callback.
    void send(HttpRequest* request);
    // Requests sent whose callback has not run yet.
    std::size_t pendingCount() const { return m_pending.size(); }

private:
    HttpClient();
    ~HttpClient();
    void deliver(const HttpResult& result);

    std::unique_ptr<HttpTransport> m_transport;
    std::shared_ptr<bool> m_alive;                    // the worker's posted deliveries check it on the main thread
    std::map<unsigned long, HttpRequest*> m_pending;  // retained, by id
    unsigned long m_nextId = 1;
    int m_connectSeconds = 30;
    int m_totalSeconds = 60;
    std::size_t m_maxBodyBytes = std::size_t{1024} * 1024;
};

}  // namespace engine
