#pragma once
// A real HTTP/1.1 server on 127.0.0.1 for tests, on a port of its own, serving from a
// thread in the test process. Each connection gets the answer set at that moment:
//
//   LoopbackHttpServer server;                       // listening once constructed
//   server.answer(200, "{\"ob_74pb\": 1, \"x\": 2}");
//   std::string url = server.url("/ad_setting_json");
//   server.answerWithSilence();                     // accepts, reads, never answers
//   server.answerWithBody(200, 2 * 1024 * 1024);    // a body of that many bytes
//   server.answerWithRedirect("ftp://127.0.0.1/x");
//
// The destructor closes every connection and joins the thread. refusedUrl() is an
// address on which nothing listens.
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class LoopbackHttpServer {
public:
    LoopbackHttpServer();
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    bool isListening() const { return m_listen >= 0; }
    int port() const { return m_port; }
    std::string url(const std::string& path) const;
    static std::string refusedUrl(const std::string& path);

    void answer(int status, const std::string& body);
    void answerWithSilence();
    // declareLength false leaves Content-Length out: the body ends when the connection closes.
    void answerWithBody(int status, std::size_t bytes, bool declareLength = true);
    void answerWithRedirect(const std::string& location);

    // Request lines received so far ("GET /ad_setting_json HTTP/1.1").
    std::vector<std::string> requests() const;

private:
    struct Answer {
        int status = 200;
        std::string body;
        std::size_t generatedBytes = 0;  // > 0: a body of that many 'x'
        bool declareLength = true;
        bool silent = false;
        std::string location;
    };
    void serve();
    void handle(int client, const Answer& answer);

    int m_listen = -1;
    int m_port = 0;
    int m_wake[2] = {-1, -1};  // a byte on the pipe ends serve()
    mutable std::mutex m_mutex;
    Answer m_answer;
    std::vector<std::string> m_requests;
    std::vector<int> m_silentClients;  // held open until the end
    std::thread m_thread;
};
