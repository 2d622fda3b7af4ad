#pragma once
// ServicesGame: the headless fixture for tests of the game's plug-in and network
// services. Adds a temporary plug-in folder that the PluginManager searches, a way to
// write the --config file, and clean service singletons (plug-ins unloaded, social
// manager, ad manager, ad setting, configuration and HTTP client gone) after each test.
#include <string>

#include "support/HeadlessGame.h"
#include "support/PluginFolder.h"

class ServicesGame : public HeadlessGame {
protected:
    GameConfig config() const override { return GameConfig::engineOnly(); }
    void SetUp() override;
    void TearDown() override;

    // Links the test build's library in as NAME.so (recording_ads, recording_social, ...).
    void install(const std::string& name, const std::string& library);
    // Writes the JSON text as the override configuration file and uses it.
    void useConfig(const std::string& json);
    // Index of the first log line containing text at or after from; -1 if none.
    int lineIndex(const std::string& text, int from = 0) const;
    int lineCount(const std::string& text) const;
    // Each text found in a later line than the one before; the failure names the first
    // one missing or out of order.
    ::testing::AssertionResult linesInOrder(const std::vector<std::string>& texts, int from = 0) const;

    PluginFolder m_plugins;
};
