#pragma once
// The desktop host's command line.
#include <string>
#include <vector>

struct HostOptions {
    int width = 0, height = 0;  // 0: pick a window that fits the display (headless: 720x1280)
    std::string lang;           // "zh", "en" or "" (system locale)
    std::string dataDir;        // "" : the default data folder
    bool headless = false;
    std::string scriptFile;  // "" : no script
    std::string screenshotDir = ".";
    bool hasLevel = false;
    int levelCatid = 0, levelIndex = 0;
    bool design = false;
    std::vector<std::string> pluginDirs;  // --plugin-dir, in the order given
    std::string configFile;               // --config; "" : none
    std::string date;                     // --date YYYY-MM-DD: the day the run takes as today; "" : the clock's
    bool help = false;

    // false and a message in error for an unknown option or a bad value.
    static bool parse(int argc, char** argv, HostOptions& out, std::string& error);
    static const char* usage();
};
