/*
 * Keeps the request alive as long as its response; a null request is accepted.
 */
#include "engine/HttpResponse.h"

#include "engine/HttpRequest.h"

namespace engine {

HttpResponse::HttpResponse(HttpRequest* request) : m_request(request)
{
    if (m_request)
        m_request->retain();
}

HttpResponse::~HttpResponse()
{
    if (m_request)
        m_request->release();
}

}  // namespace engine
