// The build configuration: the packaged file, the data folder's and --config, member
// by member, and what a missing or malformed layer does.
#include <gtest/gtest.h>

#include <fstream>

#include "shell/AppConfig.h"
#include "support/ServicesGame.h"

namespace {

class Configuration : public ServicesGame {
protected:
    // The stream is a temporary, so the file is written out and closed before the next statement
    // reads it.
    void writeDataConfig(const std::string& json) { std::ofstream(dataDir() + "config.json") << json; }
    std::string value(const char* key) { return AppConfig::sharedConfig()->valueForKey(key); }
};

}  // namespace

TEST_F(Configuration, ThePackagedFileGivesEveryKeyEmpty)
{
    clearSpies();
    for (const char* key : {"AnalyticsAppKey", "WeiboAppKey", "WeiboAppSecret", "WeiboRedirectUrl", "AdmobID",
                            "PublisherID", "AppID", "BannerPosID", "AdSettingBaseUrl"})
        EXPECT_EQ(value(key), "") << key;
    // Needed because an unknown key gives an empty text too: if the packaged file were missing,
    // the loop above would pass all the same.
    EXPECT_EQ(lineCount("AppConfig:"), 0) << "the packaged file is there and well formed";
}

TEST_F(Configuration, LaterLayersOverrideMemberByMember)
{
    // PublisherID is set in both layers, and the later one wins with 33333333. AppID is only in
    // this one and must survive, so layers merge by member and do not replace each other whole.
    writeDataConfig(R"({"AppID": "1111111111", "PublisherID": "22222222"})");
    useConfig(R"({"PublisherID": "33333333", "AdSettingBaseUrl": "http://127.0.0.1:8080"})");
    EXPECT_EQ(value("AppID"), "1111111111");
    EXPECT_EQ(value("PublisherID"), "33333333");
    EXPECT_EQ(value("AdSettingBaseUrl"), "http://127.0.0.1:8080");
    EXPECT_EQ(value("WeiboAppKey"), "");
    EXPECT_EQ(value("NoSuchKey"), "");
}

TEST_F(Configuration, AMissingOrMalformedLayerIsOneLineAndLeavesTheOthers)
{
    // 5 is a number, not a text, so BannerPosID is dropped while AppID beside it is still used.
    writeDataConfig(R"({"AppID": "1111111111", "BannerPosID": 5})");
    struct Case {
        const char* what;
        const char* text;  // null: no file at all
        const char* line;
    } cases[] = {
        {"missing", nullptr, "AppConfig: cannot read "},
        {"garbage", "{\"AppID\": ", "is not a JSON object; its values are not used"},
        {"an array", "[\"AppID\"]", "is not a JSON object; its values are not used"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.text)
            useConfig(c.text);
        else
            AppConfig::sharedConfig()->setOverrideFile(dataDir() + "no-such-config.json");
        // Comes after the override is set and before the first value() call, which is what reads
        // the layers and logs.
        clearSpies();
        EXPECT_EQ(value("AppID"), "1111111111");
        EXPECT_EQ(value("BannerPosID"), "");
        EXPECT_EQ(lineCount(c.line), 1);
        EXPECT_EQ(lineCount("\"BannerPosID\" is not a text; ignored"), 1);
        // One line for the bad override and one for BannerPosID. The second value() call adds
        // none, so the layers are not read again for each key.
        EXPECT_EQ(lineCount("AppConfig:"), 2);
    }
}
