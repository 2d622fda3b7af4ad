#include "ads/QZAdSetting.h"

#include <cstdio>
#include <string>
#include <utility>

#include "data/DralJson.h"
#include "engine/HttpClient.h"
#include "engine/HttpRequest.h"
#include "engine/HttpResponse.h"
#include "engine/platform/Log.h"
#include "common/GameSingletons.h"
#include "common/TimeUtility.h"

namespace {

QZAdSetting* s_setting = nullptr;
QZAdConfigLookup s_config;

// The server's body goes to the log: only its start, and with control characters
// shown as \xNN, so no answer can flood the log or forge lines in it.
const std::size_t kLoggedBodyBytes = 512;

std::string printable(const std::vector<char>& body)
{
    std::string text;
    std::size_t shown = body.size() < kLoggedBodyBytes ? body.size() : kLoggedBodyBytes;
    for (std::size_t i = 0; i < shown; ++i) {
        unsigned char c = static_cast<unsigned char>(body[i]);
        if (c < 0x20 || c == 0x7f) {
            char escaped[8];
            std::snprintf(escaped, sizeof(escaped), "\\x%02x", c);
            text += escaped;
        } else {
            text += char(c);
        }
    }
    if (shown < body.size())
        text += "... (" + std::to_string(body.size()) + " bytes)";
    return text;
}

// "ob_74pb" as an integer: missing, text, arrays and objects count as 0, a real number
// is truncated toward zero, a boolean is 0 or 1.
int settingNumber(const Json::Value& value)
{
    if (value.isBool())
        return value.asBool() ? 1 : 0;
    if (value.isInt())
        return value.asInt();
    if (value.isNumeric()) {
        double d = value.asDouble();
        if (d >= 2147483647.0)
            return 2147483647;
        if (d <= -2147483648.0)
            return -2147483647 - 1;
        return static_cast<int>(d);
    }
    return 0;
}

}  // namespace

QZAdSetting* QZAdSetting::sharedSetting()
{
    return GameSingletons::shared(
        s_setting, [] { return new QZAdSetting(); }, purgeSharedSetting);
}

void QZAdSetting::purgeSharedSetting()
{
    GameSingletons::dropRef(s_setting);
}

void QZAdSetting::setConfigLookup(QZAdConfigLookup lookup)
{
    s_config = std::move(lookup);
}

QZAdSetting::~QZAdSetting()
{
    // Also drops a response still on its way, whose callback points here.
    engine::HttpClient::shutdown();
}

void QZAdSetting::getSettingFromServer()
{
    TimeUtility::sharedUtility()->startTiming(0);
    TimeUtility::sharedUtility()->startTiming(1);
    engine::HttpClient* client = engine::HttpClient::shared();
    client->setConnectTimeout(30);
    engine::log("--- GET SETTING FROM SERVER ----");
    std::string url = (s_config ? s_config("AdSettingBaseUrl") : std::string()) + "/ad_setting_json";
    engine::log("req_url:%s", engine::logExcerpt(engine::HttpClient::urlForLog(url)).c_str());

    engine::HttpRequest* request = engine::HttpRequest::create();
    request->setUrl(url);
    request->setMethod(engine::HttpRequest::Method::GET);
    request->setTag("request_game_setting_file");
    request->setDoneCallback(
        [this](engine::HttpClient* c, engine::HttpResponse* r) { onSettingFileRequestCompleted(c, r); });
    client->send(request);
}

void QZAdSetting::onSettingFileRequestCompleted(engine::HttpClient*, engine::HttpResponse* response)
{
    engine::log("-------- RESPONSE 23-------");
    TimeUtility::sharedUtility()->stopTime(1);
    if (!response) {
        engine::log("QZAdSetting:onSettingFileRequestCompleted reponse null");
        return;
    }
    if (!response->isOk()) {
        engine::log("QZAdSetting:onSettingFileRequestCompleted response failed");
        // Why, in the transport's words: a time-out, a refused connection, a body over
        // the cap, a scheme other than http(s), too many redirects, an HTTP status.
        engine::log("QZAdSetting: the request failed: %s", response->getErrorText());
        return;
    }
    const std::vector<char>& body = *response->getBody();
    engine::log("buffer str :%s", printable(body).c_str());
    Json::Value root;
    if (!DralJson::parse(body.data(), body.data() + body.size(), root)) {
        engine::log("parse ad setting file error!\n");
        return;
    }
    if (root.isObject() && root.size() > 1) {
        if (settingNumber(root.get("ob_74pb", Json::Value())) == 0) {
            m_is_show_ad = false;
            engine::log("## RESPONSE: SHOW AD ##");
        } else {
            m_is_show_ad = true;
            engine::log("## RESPONSE: HIDE AD ##");
        }
        engine::log("ADS m_is_show_ad:%d", m_is_show_ad);
    }
    TimeUtility::sharedUtility()->stopTime(0);
}
