// The HTTP client against a real server on loopback (support/LoopbackHttpServer), with
// short limits set through the client so that failures come quickly.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "EngineTest.h"
#include "engine/HttpClient.h"
#include "engine/HttpRequest.h"
#include "engine/HttpResponse.h"
#include "support/LoopbackHttpServer.h"

using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpResponse;

namespace {

// What the done callback saw of one request. waitFor takes calls at 0 to mean "not delivered yet",
// and code starts at -1, which is no HTTP status.
struct Outcome {
    int calls = 0;
    bool succeeded = false;
    long code = -1;
    std::string body;
    std::string error;
    std::string tag;
    std::thread::id thread;
};

class HttpClientTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // A fatal failure here makes gtest skip the test body, but TearDown still runs.
        ASSERT_TRUE(m_server.isListening());
        client()->setConnectTimeout(1);
        client()->setTotalTimeout(1);
        client()->setMaxBodyBytes(1000);
    }
    void TearDown() override
    {
        // Runs before the base teardown and while m_server still exists, since members are
        // destroyed after TearDown. One test has already shut the client down by now, so shutdown
        // has to bear a repeated call.
        HttpClient::shutdown();
        EngineTest::TearDown();
    }
    HttpClient* client() const { return HttpClient::shared(); }

    // The callback keeps a reference to into, so into has to outlive the delivery, or the shutdown
    // that drops it. Delivery happens inside a step, so a caller must step, usually through
    // waitFor, before reading the result.
    void send(const std::string& url, Outcome& into, const std::string& tag = "t")
    {
        HttpRequest* request = HttpRequest::create();
        request->setUrl(url);
        request->setMethod(HttpRequest::Method::GET);
        request->setTag(tag);
        request->setDoneCallback([&into](HttpClient*, HttpResponse* response) {
            ++into.calls;
            into.succeeded = response->isOk();
            into.code = response->getStatusCode();
            // Copies the bytes so that they outlast the response. The body pointer is dereferenced
            // for failed requests too, so it must not be null there.
            into.body.assign(response->getBody()->begin(), response->getBody()->end());
            into.error = response->getErrorText();
            into.tag = response->getRequest()->getTag();
            into.thread = std::this_thread::get_id();
        });
        client()->send(request);
    }
    // Steps the theatre (sleeping a little between steps) until the callback ran; the
    // number of steps taken.
    int waitFor(const Outcome& outcome, int maxSteps = 2000)
    {
        int taken = 0;
        while (outcome.calls == 0 && taken < maxSteps) {
            // The server answers in real time, not game time; without the sleep the steps could be
            // used up before the answer comes. 2000 steps of at least 5 ms make the limit 10
            // seconds or more.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            steps(1);
            ++taken;
        }
        return taken;
    }
    Outcome fetch(const std::string& url)
    {
        Outcome outcome;
        send(url, outcome);
        waitFor(outcome);
        return outcome;
    }

    LoopbackHttpServer m_server;
};

}  // namespace

TEST_F(HttpClientTest, SuccessIsACompletedTransferWithA2xxStatus)
{
    m_server.answer(200, "{\"ob_74pb\": 0, \"v\": 1}");
    Outcome ok = fetch(m_server.url("/ad_setting_json"));
    EXPECT_EQ(ok.calls, 1);
    EXPECT_TRUE(ok.succeeded);
    EXPECT_EQ(ok.code, 200);
    EXPECT_EQ(ok.body, "{\"ob_74pb\": 0, \"v\": 1}");
    EXPECT_EQ(ok.tag, "t");
    // The callback must run on the thread that steps the theatre, here the test's own.
    EXPECT_EQ(ok.thread, std::this_thread::get_id());
    ASSERT_EQ(m_server.requests().size(), 1u);
    EXPECT_EQ(m_server.requests()[0], "GET /ad_setting_json HTTP/1.1");
    EXPECT_EQ(client()->pendingCount(), 0u);

    m_server.answer(404, "no such file");
    Outcome missing = fetch(m_server.url("/ad_setting_json"));
    EXPECT_FALSE(missing.succeeded);
    EXPECT_EQ(missing.code, 404);
    EXPECT_EQ(missing.error, "HTTP status 404");
    // The server did send a text with the 404, yet a failed request hands over no body.
    EXPECT_EQ(missing.body, "");
}

TEST_F(HttpClientTest, TheBodyCapHoldsWithAndWithoutADeclaredLength)
{
    // The cap of 1000 is inclusive: 1000 bytes pass and 1001 do not. An undeclared length shows
    // only as the bytes arrive, so it gets cases of its own.
    struct Case {
        std::size_t bytes;
        bool declared;
        bool succeeds;
    } cases[] = {{1000, true, true}, {1000, false, true}, {1001, true, false}, {5000, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.bytes) + (c.declared ? " declared" : " undeclared"));
        m_server.answerWithBody(200, c.bytes, c.declared);
        Outcome outcome = fetch(m_server.url("/big"));
        EXPECT_EQ(outcome.calls, 1);
        EXPECT_EQ(outcome.succeeded, c.succeeds);
        // After a failure nothing is handed over, not even the first 1000 bytes.
        EXPECT_EQ(outcome.body.size(), c.succeeds ? c.bytes : 0u);
        if (!c.succeeds) {
            EXPECT_EQ(outcome.error, "response body larger than 1000 bytes");
        }
    }
}

TEST_F(HttpClientTest, FailuresEndAsFailuresWhateverTheServerDoes)
{
    struct Case {
        const char* what;
        std::string url;
        std::function<void()> prepare;
        const char* why;  // part of the error text
    } cases[] = {
        {"refused connection", LoopbackHttpServer::refusedUrl("/x"), [] {}, "Couldn't connect"},
        {"accepts and never answers", m_server.url("/hang"), [this] { m_server.answerWithSilence(); }, "timed out"},
        {"redirect to another scheme", m_server.url("/r"),
         [this] { m_server.answerWithRedirect("file:///etc/passwd"); }, "Protocol \"file\" not supported"},
        {"endless redirects", m_server.url("/loop"), [this] { m_server.answerWithRedirect(m_server.url("/loop")); },
         "Maximum (5) redirects"},
        {"not http", "file:///etc/hostname", [] {}, "Protocol \"file\" not supported"},
        {"no address", "", [] {}, "URL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.prepare();
        Outcome outcome = fetch(c.url);
        EXPECT_EQ(outcome.calls, 1);
        EXPECT_FALSE(outcome.succeeded);
        EXPECT_FALSE(outcome.error.empty());
        EXPECT_NE(outcome.error.find(c.why), std::string::npos) << outcome.error;
        EXPECT_EQ(outcome.body, "");
    }
    // One request for the hang, one for the redirect to another scheme, and six for the loop: the
    // first plus five redirects. The other three cases should not reach the server.
    EXPECT_LE(m_server.requests().size(), 1u + 1u + 6u) << "redirects are bounded";
}

TEST_F(HttpClientTest, StepsGoOnWhileARequestHangsAndTheResponseComesOnlyInAStep)
{
    m_server.answerWithSilence();
    Outcome hung;
    send(m_server.url("/hang"), hung);
    unsigned long before = theatre()->getStepCount();
    int taken = waitFor(hung);
    EXPECT_EQ(hung.calls, 1);
    EXPECT_GT(taken, 10) << "the director kept stepping while the server said nothing";
    EXPECT_EQ(theatre()->getStepCount(), before + taken);

    m_server.answer(200, "late");
    Outcome held;
    send(m_server.url("/ok"), held);
    // No step runs during this sleep, so even an answer that has already arrived must wait.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(held.calls, 0) << "nothing is delivered between steps";
    waitFor(held);
    EXPECT_EQ(held.calls, 1);
}

TEST_F(HttpClientTest, ShuttingDownDoesNotWaitForAHungTransferAndDropsWhatIsUndelivered)
{
    // Raised from 1 so that the transfer does not end by its own timeout while the shutdown is
    // being measured.
    client()->setTotalTimeout(120);
    m_server.answerWithSilence();
    Outcome hung;
    send(m_server.url("/hang"), hung);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    auto start = std::chrono::steady_clock::now();
    HttpClient::shutdown();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));

    // The shared client has to be usable again after a shutdown, for settings as well as for
    // sending.
    client()->setMaxBodyBytes(1000);
    m_server.answer(200, "after");
    Outcome late;
    send(m_server.url("/ok"), late);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // answered, posted, not delivered
    HttpClient::shutdown();
    // Callbacks are delivered in steps, so a response that survived the shutdown would show up
    // here as a call.
    steps(3);
    EXPECT_EQ(hung.calls, 0);
    EXPECT_EQ(late.calls, 0);
}
