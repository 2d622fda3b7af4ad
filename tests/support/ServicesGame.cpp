/*
 * Points the process-wide plug-in manager and configuration at folders belonging to one test, then
 * searches the recorded log lines for what the services did. Set-up must run before a test links a
 * library or writes a config, and tear-down undoes the shared state for the next test.
 */
#include "support/ServicesGame.h"

#include <fstream>

#include "ads/QZAdManager.h"
#include "ads/QZAdSetting.h"
#include "engine/HttpClient.h"
#include "engine/PluginManager.h"
#include "shell/AnalyticsPlugin.h"
#include "shell/AppConfig.h"
#include "shell/DralApp.h"
#include "shell/MySocialManager.h"

void ServicesGame::SetUp()
{
    HeadlessGame::SetUp();
    // The path is empty when mkdtemp could not make the folder.
    ASSERT_FALSE(m_plugins.path().empty());
    engine::PluginManager::shared()->setSearchFolders({m_plugins.path()});
    AppConfig::purgeConfig();
    DralApp::configureAds();  // what the start does; these tests make no start
}

void ServicesGame::TearDown()
{
    QZAdManager::purgeSharedManager();
    QZAdSetting::purgeSharedSetting();
    QZAdManager::setConfigLookup(nullptr);
    QZAdSetting::setConfigLookup(nullptr);
    engine::HttpClient::shutdown();
    MySocialManager::purgeManager();  // also unloads every plug-in
    g_AnalyticsInstance = nullptr;
    engine::PluginManager::shared()->setSearchFolders({});
    AppConfig::purgeConfig();
    // Last, because it removes the data folder that holds the override file.
    HeadlessGame::TearDown();
}

void ServicesGame::install(const std::string& name, const std::string& library)
{
    // A failure here ends only this helper; the calling test runs on.
    ASSERT_TRUE(m_plugins.install(name, library)) << name;
}

void ServicesGame::useConfig(const std::string& json)
{
    std::string path = dataDir() + "override-config.json";
    // The temporary stream closes with this statement, so the text is on disk before the path is
    // handed over.
    std::ofstream(path) << json;
    AppConfig::sharedConfig()->setOverrideFile(path);
}

int ServicesGame::lineIndex(const std::string& text, int from) const
{
    for (size_t i = size_t(from < 0 ? 0 : from); i < logLines.size(); ++i)
        if (logLines[i].find(text) != std::string::npos)
            return int(i);
    return -1;
}

int ServicesGame::lineCount(const std::string& text) const
{
    int n = 0;
    // Adds one per matching line, however often the text occurs in it.
    for (const std::string& line : logLines)
        n += line.find(text) != std::string::npos;
    return n;
}

::testing::AssertionResult ServicesGame::linesInOrder(const std::vector<std::string>& texts, int from) const
{
    // One before from, so the first search starts at from itself. Each later search starts past
    // the last match, so one line "a b" cannot satisfy both "a" and "b".
    int at = from - 1;
    for (const std::string& text : texts) {
        int next = lineIndex(text, at + 1);
        if (next < 0)
            return ::testing::AssertionFailure() << "\"" << text << "\" missing after line " << at;
        at = next;
    }
    return ::testing::AssertionSuccess();
}
