#pragma once
// Performs HTTP transfers for the HttpClient off the main thread. Two forms exist,
// chosen by the build: HttpTransportCurl.cpp (libcurl, opened on first use, on one worker
// thread; every request fails when it cannot be opened) and HttpTransportUnavailable.cpp
// for builds without either, which fails every request.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct HttpJob {
    unsigned long id = 0;
    std::string url;
    bool post = false;
    std::string body;
    long connectMillis = 0;
    long totalMillis = 0;
    std::size_t maxBodyBytes = 0;
};

struct HttpResult {
    unsigned long id = 0;
    bool succeeded = false;  // completed with a 2xx status
    long code = 0;
    std::vector<char> data;
    std::string error;
};

class HttpTransport {
public:
    // done is called once per job, on the worker thread (or inside submit where there is none).
    using Done = std::function<void(HttpResult result)>;
    explicit HttpTransport(Done done);
    // Stops at once: transfers in flight are abandoned and report nothing.
    ~HttpTransport();
    HttpTransport(const HttpTransport&) = delete;
    HttpTransport& operator=(const HttpTransport&) = delete;

    void submit(HttpJob job);

private:
    struct Worker;
    std::unique_ptr<Worker> m_worker;
};

}  // namespace engine
