// The form of HttpTransport for builds without libcurl and threads (the browser build):
// every request fails, saying so, and the client delivers that as usual.
#include "engine/HttpClient.h"
#include "engine/platform/Log.h"
#include "net/HttpTransport.h"

namespace engine {

struct HttpTransport::Worker {
    Done done;
};

HttpTransport::HttpTransport(Done done) : m_worker(new Worker{std::move(done)}) {}

HttpTransport::~HttpTransport() = default;

// By value as in the real transport, whose worker takes the job over.
void HttpTransport::submit(HttpJob job)  // NOLINT(performance-unnecessary-value-param)
{
    log("HttpClient: HTTP is not available in this build; %s not requested",
        logExcerpt(HttpClient::urlForLog(job.url)).c_str());
    HttpResult result;
    result.id = job.id;
    result.error = "HTTP is not available in this build";
    m_worker->done(std::move(result));
}

}  // namespace engine
