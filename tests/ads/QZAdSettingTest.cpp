// The remote ad setting against a real HTTP server on loopback: what each answer does
// to the flag and which lines it logs.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "ads/QZAdSetting.h"
#include "engine/HttpClient.h"
#include "support/LoopbackHttpServer.h"
#include "support/ServicesGame.h"

namespace {

class AdSetting : public ServicesGame {
protected:
    void SetUp() override
    {
        ServicesGame::SetUp();
        ASSERT_TRUE(m_server.isListening());
        useBase("http://127.0.0.1:" + std::to_string(m_server.port()));
        // Short limits so that a silent server fails quickly; the setting sets its own
        // connect limit, the whole-request limit is the client's.
        engine::HttpClient::shared()->setTotalTimeout(1);
    }
    void useBase(const std::string& base) { useConfig("{\"AdSettingBaseUrl\": \"" + base + "\"}"); }
    // Asks, then steps until the response was handled (or 10 s passed).
    void askAndWait()
    {
        QZAdSetting::sharedSetting()->getSettingFromServer();
        for (int i = 0; i < 2000 && lineIndex("-------- RESPONSE 23-------") < 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            step();
        }
    }

    LoopbackHttpServer m_server;
};

}  // namespace

TEST_F(AdSetting, TheRequestGoesToTheConfiguredBaseAddress)
{
    m_server.answer(200, "{\"ob_74pb\": 0, \"v\": 2}");
    askAndWait();
    EXPECT_TRUE(linesInOrder({"--- GET SETTING FROM SERVER ----",
                              "req_url:http://127.0.0.1:" + std::to_string(m_server.port()) + "/ad_setting_json",
                              "-------- RESPONSE 23-------", "buffer str :{\"ob_74pb\": 0, \"v\": 2}",
                              "## RESPONSE: SHOW AD ##", "ADS m_is_show_ad:0"}));
    ASSERT_EQ(m_server.requests().size(), 1u);
    EXPECT_EQ(m_server.requests()[0], "GET /ad_setting_json HTTP/1.1");
    EXPECT_EQ(engine::HttpClient::shared()->getConnectTimeout(), 30);
    EXPECT_FALSE(QZAdSetting::sharedSetting()->m_is_show_ad);
}

TEST_F(AdSetting, EachDocumentSetsTheFlagAsItsSettingSays)
{
    struct Case {
        const char* body;
        bool before;
        const char* line;  // the answer line, or "" when none
        bool after;
    } cases[] = {
        {"{\"ob_74pb\": 0, \"a\": 1}", true, "## RESPONSE: SHOW AD ##", false},
        {"{\"ob_74pb\": 1, \"a\": 1}", false, "## RESPONSE: HIDE AD ##", true},
        {"{\"ob_74pb\": 1}", false, "", false},  // one member: not read at all
        {"{\"ob_74pb\": 0}", true, "", true},
        {"{\"a\": 1, \"b\": 2}", true, "## RESPONSE: SHOW AD ##", false},  // missing counts as 0
        {"{\"ob_74pb\": 2.7, \"a\": 1}", false, "## RESPONSE: HIDE AD ##", true},
        {"{\"ob_74pb\": 0.9, \"a\": 1}", true, "## RESPONSE: SHOW AD ##", false},  // truncated toward zero
        {"{\"ob_74pb\": true, \"a\": 1}", false, "## RESPONSE: HIDE AD ##", true},
        {"{\"ob_74pb\": false, \"a\": 1}", true, "## RESPONSE: SHOW AD ##", false},
        {"{\"ob_74pb\": \"1\", \"a\": 1}", true, "## RESPONSE: SHOW AD ##", false},  // text counts as 0
        {"{\"ob_74pb\": [1], \"a\": 1}", true, "## RESPONSE: SHOW AD ##", false},
        {"// the setting\n{\"ob_74pb\": 1, /* on */ \"a\": 1}", false, "## RESPONSE: HIDE AD ##", true},
        {"[1, 2, 3]", true, "", true},  // not an object
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        QZAdSetting::sharedSetting()->m_is_show_ad = c.before;
        m_server.answer(200, c.body);
        clearSpies();
        askAndWait();
        EXPECT_EQ(QZAdSetting::sharedSetting()->m_is_show_ad, c.after);
        EXPECT_EQ(lineCount("## RESPONSE:"), *c.line ? 1 : 0);
        if (*c.line) {
            EXPECT_TRUE(linesInOrder({c.line, std::string("ADS m_is_show_ad:") + (c.after ? "1" : "0")}));
        }
        EXPECT_EQ(lineCount("parse ad setting file error!"), 0);
    }
}

TEST_F(AdSetting, FailuresAreLoggedAndLeaveTheFlag)
{
    const std::string failed = "QZAdSetting:onSettingFileRequestCompleted response failed";
    struct Case {
        const char* what;
        std::function<void()> prepare;
        std::string line;
        const char* why;  // in the line after it, from the transport; "" when it parsed
    } cases[] = {
        {"garbage", [this] { m_server.answer(200, "<html>no</html>"); }, "parse ad setting file error!", ""},
        {"empty body", [this] { m_server.answer(200, ""); }, "parse ad setting file error!", ""},
        {"404", [this] { m_server.answer(404, "{\"ob_74pb\": 1, \"a\": 1}"); }, failed, "HTTP status 404"},
        {"body over the cap", [this] { m_server.answerWithBody(200, 2 * 1024 * 1024); }, failed,
         "response body larger than 1048576 bytes"},
        {"accepts and never answers", [this] { m_server.answerWithSilence(); }, failed, "imed out"},
        {"refused connection", [this] { useBase(LoopbackHttpServer::refusedUrl("")); }, failed, "onnect"},
        {"no base address", [this] { useBase(""); }, failed, "URL"},
        {"another scheme", [this] { useBase("ftp://127.0.0.1:" + std::to_string(m_server.port())); }, failed, "ftp"},
        {"redirects without end",
         [this] {
             useBase("http://127.0.0.1:" + std::to_string(m_server.port()));
             m_server.answerWithRedirect("http://127.0.0.1:" + std::to_string(m_server.port()) + "/again");
         },
         failed, "edirects"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (bool before : {false, true}) {
            QZAdSetting::sharedSetting()->m_is_show_ad = before;
            c.prepare();
            clearSpies();
            askAndWait();
            EXPECT_EQ(lineCount(c.line), 1);
            EXPECT_EQ(lineCount("## RESPONSE:"), 0);
            EXPECT_EQ(QZAdSetting::sharedSetting()->m_is_show_ad, before);
            const int at = lineIndex(c.line);
            if (*c.why && at >= 0) {
                ASSERT_LT(size_t(at + 1), logLines.size());
                const std::string& next = logLines[size_t(at + 1)];
                EXPECT_EQ(next.rfind("QZAdSetting: the request failed: ", 0), 0u) << next;
                EXPECT_NE(next.find(c.why), std::string::npos) << next;
            }
        }
    }
}

// An address with credentials is logged without them, with a scheme or without one
// (scheme-relative, as a configuration may hold it): no line of the run holds them, the
// request's outcome included.
TEST_F(AdSetting, NoLogLineShowsCredentialsOfTheAddress)
{
    const std::string port = std::to_string(m_server.port());
    for (const std::string scheme : {"http:", ""}) {
        SCOPED_TRACE(scheme);
        logLines.clear();
        m_server.answer(200, "{\"ob_74pb\": 0, \"v\": 2}");
        useBase(scheme + "//player:s3cr3t-pw@127.0.0.1:" + port);
        askAndWait();
        EXPECT_EQ(lineCount("req_url:" + scheme + "//***@127.0.0.1:" + port + "/ad_setting_json"), 1);
        EXPECT_EQ(lineCount("-------- RESPONSE 23-------"), 1);
        EXPECT_EQ(lineCount("s3cr3t-pw"), 0);
        EXPECT_EQ(lineCount("player"), 0);
    }
}

TEST(HttpAddressForLog, MasksOnlyTheCredentials)
{
    const struct {
        const char* url;
        const char* logged;
    } cases[] = {
        {"http://u:p@host/x", "http://***@host/x"},
        {"https://user@host:8080/a?b=c@d", "https://***@host:8080/a?b=c@d"},
        {"http://a:b@c@host/", "http://***@host/"},
        {"http://host/path@x", "http://host/path@x"},
        {"u:p@host", "***@host"},
        {"", ""},
        // Scheme-relative, and the other forms lenient parsers take.
        {"//user:password@host/a", "//***@host/a"},
        {"//host/a@b", "//host/a@b"},
        {"///u:p@host/", "///***@host/"},
        {"  //u:p@host", "  //***@host"},
        {"HTTP://u:p@host/", "HTTP://***@host/"},
        {"http:/u:p@host/", "http:/***@host/"},
        {"http:///u:p@host/", "http:///***@host/"},
        {"http:\\\\u:p@host\\x", "http:\\\\***@host\\x"},
        {"http://u:p\\w@host/", "http://***@host/"},
        {"http:u:p@host/", "***@host/"},
        {"git+ssh://u@host", "git+ssh://***@host"},
        {"http://u:p@host?q=1@2", "http://***@host?q=1@2"},
        {"http://u:p@host#f@g", "http://***@host#f@g"},
        {"http://@host", "http://***@host"},
        {"http://host:80", "http://host:80"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(engine::HttpClient::urlForLog(c.url), c.logged) << c.url;
    }
}

TEST_F(AdSetting, TheLoggedBodyIsBoundedAndShowsControlCharactersEscaped)
{
    std::string body = "{\"ob_74pb\": 1,\n\"pad\": \"" + std::string(2000, 'p') + "\"}\r\n";
    m_server.answer(200, body);
    askAndWait();
    int at = lineIndex("buffer str :");
    ASSERT_GE(at, 0);
    const std::string& line = logLines[size_t(at)];
    EXPECT_EQ(line.find('\n'), std::string::npos);
    EXPECT_EQ(line.find('\r'), std::string::npos);
    EXPECT_EQ(line.rfind("buffer str :{\"ob_74pb\": 1,\\x0a\"pad\": \"ppp", 0), 0u) << line;
    EXPECT_LT(line.size(), 600u);
    EXPECT_NE(line.find("... (2027 bytes)"), std::string::npos) << line;
    EXPECT_EQ(lineCount("## RESPONSE: HIDE AD ##"), 1) << "the whole body is still read";
}

TEST_F(AdSetting, ResponsesAfterTheSettingIsGoneAreDropped)
{
    m_server.answerWithSilence();
    QZAdSetting::sharedSetting()->getSettingFromServer();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    QZAdSetting::purgeSharedSetting();  // shuts the client down, not waiting for the server
    m_server.answer(200, "{\"ob_74pb\": 1, \"a\": 1}");
    QZAdSetting::sharedSetting()->getSettingFromServer();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // answered and posted
    QZAdSetting::purgeSharedSetting();
    advance(0.5f);
    EXPECT_EQ(lineCount("-------- RESPONSE 23-------"), 0);
}
