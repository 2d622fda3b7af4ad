/*
 * Answers HTTP requests on the loopback address from a background thread, with a reply the test
 * chooses beforehand. The constructor listens on a free port and starts serve(), which takes one
 * connection at a time, copies the current answer and hands both to handle(). The answer and the
 * list of requests are shared by the test's thread and the server's, so they are used under
 * m_mutex; a pipe wakes the thread when the server is destroyed.
 */
#include "support/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace {

const char* reason(int status)
{
    switch (status) {
        case 200:
            return "OK";
        case 302:
            return "Found";
        case 404:
            return "Not Found";
        default:
            return "Status";
    }
}

void sendAll(int fd, const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        // send() may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a client that
        // hung up early into an error return instead of a SIGPIPE that would end the test program.
        ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n <= 0)
            return;
        done += size_t(n);
    }
}

// The request head, up to the blank line (bounded; a test request is small).
std::string readHead(int fd)
{
    std::string head;
    char buffer[1024];
    // The whole head is searched each time because the blank line may be split between two reads.
    // The size is checked before reading, so the head can reach 16383 + 1024 = 17407 bytes.
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < 16384) {
        pollfd p{fd, POLLIN, 0};
        // A client that sends nothing for 2 seconds ends the wait, and what has arrived so far is
        // returned.
        if (::poll(&p, 1, 2000) <= 0)
            break;
        ssize_t n = ::recv(fd, buffer, sizeof(buffer), 0);
        if (n <= 0)
            break;
        head.append(buffer, size_t(n));
    }
    return head;
}

}  // namespace

LoopbackHttpServer::LoopbackHttpServer()
{
    if (::pipe(m_wake) != 0)
        return;
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port; getsockname() below reads back which one.
    address.sin_port = 0;
    socklen_t length = sizeof(address);
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || ::listen(fd, 16) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (fd >= 0)
            ::close(fd);
        return;
    }
    m_listen = fd;
    m_port = ntohs(address.sin_port);
    // Started last, since serve() uses m_listen; after a failure above there is no thread to join.
    m_thread = std::thread([this] { serve(); });
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    if (m_thread.joinable()) {
        // serve() waits without a timeout, so this byte is what ends it. The descriptors are
        // closed only after the join, when the thread can no longer use them.
        char byte = 0;
        (void)!::write(m_wake[1], &byte, 1);
        m_thread.join();
    }
    for (int fd : m_silentClients)
        ::close(fd);
    if (m_listen >= 0)
        ::close(m_listen);
    for (int fd : m_wake)
        if (fd >= 0)
            ::close(fd);
}

std::string LoopbackHttpServer::url(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

std::string LoopbackHttpServer::refusedUrl(const std::string& path)
{
    // A port that was just free: bound, read, closed, so nothing listens there.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + path;
}

void LoopbackHttpServer::answer(int status, const std::string& body)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Starting from a fresh Answer keeps an earlier silence, redirect or generated body from
    // leaking into this one.
    m_answer = Answer();
    m_answer.status = status;
    m_answer.body = body;
}

void LoopbackHttpServer::answerWithSilence()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_answer = Answer();
    m_answer.silent = true;
}

void LoopbackHttpServer::answerWithBody(int status, std::size_t bytes, bool declareLength)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_answer = Answer();
    m_answer.status = status;
    m_answer.generatedBytes = bytes;
    m_answer.declareLength = declareLength;
}

void LoopbackHttpServer::answerWithRedirect(const std::string& location)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_answer = Answer();
    m_answer.status = 302;
    m_answer.location = location;
}

std::vector<std::string> LoopbackHttpServer::requests() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
}

void LoopbackHttpServer::serve()
{
    for (;;) {
        pollfd p[2] = {{m_listen, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
        // The wake pipe is looked at before the listening socket, so shutdown wins over a waiting
        // connection.
        if (::poll(p, 2, -1) < 0 || (p[1].revents & POLLIN))
            return;
        if (!(p[0].revents & POLLIN))
            continue;
        int client = ::accept(m_listen, nullptr, nullptr);
        if (client < 0)
            continue;
        Answer answer;
        {
            // The copy lets the test set the next answer while this one is being sent, and the
            // lock is not held during socket calls.
            std::lock_guard<std::mutex> lock(m_mutex);
            answer = m_answer;
        }
        handle(client, answer);
    }
}

void LoopbackHttpServer::handle(int client, const Answer& answer)
{
    std::string head = readHead(client);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Keeps only the request line, such as "GET /a HTTP/1.1", or everything received if no
        // line end came. It is stored before the reply goes out, so a test that has its reply
        // finds the request listed.
        m_requests.push_back(head.substr(0, head.find("\r\n")));
        if (answer.silent) {
            // The socket stays open so that the client keeps waiting; the destructor closes it.
            m_silentClients.push_back(client);
            return;
        }
    }
    std::string body = answer.generatedBytes ? std::string(answer.generatedBytes, 'x') : answer.body;
    std::string reply = "HTTP/1.1 " + std::to_string(answer.status) + " " + reason(answer.status) + "\r\n";
    if (!answer.location.empty())
        reply += "Location: " + answer.location + "\r\n";
    reply += "Content-Type: application/json\r\n";
    // Without a declared length, the client learns where the body ends from the closing of the
    // connection.
    if (answer.declareLength)
        reply += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    reply += "Connection: close\r\n\r\n";
    sendAll(client, reply);
    sendAll(client, body);
    ::shutdown(client, SHUT_WR);
    ::close(client);
}
