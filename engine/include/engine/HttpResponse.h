#pragma once
// What the HttpClient hands a request's callback. Succeeded means the transfer completed
// and the status is 2xx; otherwise the error buffer says why ("HTTP status 404", a
// time-out, a refused connection, a body over the cap, ...).
#include <string>
#include <vector>

#include "engine/RefCounted.h"

namespace engine {

class HttpRequest;

class HttpResponse : public RefCounted {
public:
    explicit HttpResponse(HttpRequest* request);  // retains the request
    ~HttpResponse() override;

    HttpRequest* getRequest() const { return m_request; }
    bool isOk() const { return m_succeeded; }
    // 0 when no status line arrived.
    long getStatusCode() const { return m_code; }
    // The body's bytes (empty when the transfer failed).
    std::vector<char>* getBody() { return &m_data; }
    const char* getErrorText() const { return m_error.c_str(); }

    void setOk(bool succeeded) { m_succeeded = succeeded; }
    void setStatusCode(long code) { m_code = code; }
    void setBody(std::vector<char> data) { m_data = std::move(data); }
    void setErrorText(const std::string& error) { m_error = error; }

private:
    HttpRequest* m_request;
    bool m_succeeded = false;
    long m_code = 0;
    std::vector<char> m_data;
    std::string m_error;
};

}  // namespace engine
