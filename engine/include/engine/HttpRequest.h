#pragma once
// One HTTP request for the HttpClient: address, method, a tag for the caller's own use
// and the callback that receives the response. Made by create() (handed to the release
// pool) and given to HttpClient::send, which holds its own reference until the callback
// has run; a caller that keeps it longer retains it.
#include <functional>
#include <string>

#include "engine/RefCounted.h"

namespace engine {

class HttpClient;
class HttpResponse;

class HttpRequest : public RefCounted {
public:
    enum class Method { GET, POST };
    using Callback = std::function<void(HttpClient* client, HttpResponse* response)>;

    static HttpRequest* create() { return adoptOrDelete(new HttpRequest(), true); }

    void setMethod(Method method) { m_method = method; }
    Method getMethod() const { return m_method; }
    void setUrl(const std::string& url) { m_url = url; }
    const std::string& getUrl() const { return m_url; }
    void setTag(const std::string& tag) { m_tag = tag; }
    const std::string& getTag() const { return m_tag; }
    const std::string& getBodyToSend() const { return m_body; }
    void setDoneCallback(Callback callback) { m_callback = std::move(callback); }
    const Callback& getDoneCallback() const { return m_callback; }

protected:
    HttpRequest() = default;

private:
    Method m_method = Method::GET;
    std::string m_url;
    std::string m_tag;
    std::string m_body;
    Callback m_callback;
};

}  // namespace engine
