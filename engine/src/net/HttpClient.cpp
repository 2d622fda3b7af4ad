#include "engine/HttpClient.h"

#include "engine/Theatre.h"
#include "engine/HttpRequest.h"
#include "engine/HttpResponse.h"
#include "engine/TimerRunner.h"
#include "net/HttpTransport.h"

namespace engine {
namespace {

HttpClient* s_instance = nullptr;

}  // namespace

HttpClient* HttpClient::shared()
{
    if (!s_instance)
        s_instance = new HttpClient();
    return s_instance;
}

void HttpClient::shutdown()
{
    delete s_instance;
    s_instance = nullptr;
}

// Credentials sit in the address's authority, before its last '@'. The authority starts
// after a scheme followed by a slash (when there is one) and the slashes after it, of
// any number and of either kind, as lenient parsers take them: so "scheme://", the
// scheme-relative "//" and an address with neither ("user:password@host", which curl
// reads as http) are all covered. It ends at the path, query or fragment; a backslash
// does not end it, so a password holding one is still hidden.
std::string HttpClient::urlForLog(const std::string& url)
{
    const auto isSlash = [&url](std::string::size_type i) {
        return i < url.size() && (url[i] == '/' || url[i] == '\\');
    };
    const auto isAlpha = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    std::string::size_type start = 0;
    while (start < url.size() && static_cast<unsigned char>(url[start]) <= ' ')
        ++start;
    if (start < url.size() && isAlpha(url[start])) {
        std::string::size_type colon = start + 1;
        while (colon < url.size() && (isAlpha(url[colon]) || (url[colon] >= '0' && url[colon] <= '9') ||
                                      url[colon] == '+' || url[colon] == '-' || url[colon] == '.'))
            ++colon;
        if (colon < url.size() && url[colon] == ':' && isSlash(colon + 1))
            start = colon + 1;
    }
    while (isSlash(start))
        ++start;
    const std::string::size_type end = url.find_first_of("/?#", start);
    const std::string authority = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
    const std::string::size_type at = authority.rfind('@');
    if (at == std::string::npos)
        return url;
    return url.substr(0, start) + "***" + url.substr(start + at);
}

HttpClient::HttpClient() : m_alive(std::make_shared<bool>(true))
{
    std::weak_ptr<bool> alive = m_alive;
    // Runs on the worker thread: only hands the result over to the main thread.
    m_transport = std::make_unique<HttpTransport>([alive](HttpResult result) {
        auto shared = std::make_shared<HttpResult>(std::move(result));
        Theatre::shared()->getTimerRunner()->runOnMainThread([alive, shared]() {
            if (alive.lock() && s_instance)
                s_instance->deliver(*shared);
        });
    });
}

HttpClient::~HttpClient()
{
    // Expires the token first, so that results already queued for the main thread do nothing.
    m_alive.reset();
    m_transport.reset();  // stops the worker first, so nothing is posted after this
    // These requests get no callback; only their references are given back.
    for (auto& entry : m_pending)
        entry.second->release();
    m_pending.clear();
}

void HttpClient::setConnectTimeout(int seconds)
{
    m_connectSeconds = seconds > 0 ? seconds : 1;
}

void HttpClient::setTotalTimeout(int seconds)
{
    m_totalSeconds = seconds > 0 ? seconds : 1;
}

void HttpClient::send(HttpRequest* request)
{
    if (!request)
        return;
    request->retain();
    HttpJob job;
    job.id = m_nextId++;
    job.url = request->getUrl();
    job.post = request->getMethod() == HttpRequest::Method::POST;
    job.body = request->getBodyToSend();
    job.connectMillis = long(m_connectSeconds) * 1000;
    job.totalMillis = long(m_totalSeconds) * 1000;
    job.maxBodyBytes = m_maxBodyBytes;
    m_pending.emplace(job.id, request);
    m_transport->submit(std::move(job));
}

void HttpClient::deliver(const HttpResult& result)
{
    auto found = m_pending.find(result.id);
    if (found == m_pending.end())
        return;
    HttpRequest* request = found->second;
    // Taken out before the callback, which may send further requests and so change the map.
    m_pending.erase(found);
    HttpResponse* response = new HttpResponse(request);
    response->setOk(result.succeeded);
    response->setStatusCode(result.code);
    response->setBody(result.data);
    response->setErrorText(result.error);
    if (request->getDoneCallback())
        request->getDoneCallback()(this, response);
    // A callback that wants to keep the response must retain it.
    response->release();
    request->release();
}

}  // namespace engine
