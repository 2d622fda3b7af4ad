#pragma once
// The values the build is configured with: the analytics key, the social service's
// developer information, the ad networks' ids and the ad-setting server's base address.
// They come from one JSON object of texts, read in layers, each later file overriding
// the earlier member by member:
//   1. the packaged "config.json" (shipped with empty values),
//   2. "config.json" in the data folder,
//   3. the file given with setOverrideFile (the host's --config FILE).
// A missing or malformed file, one over kMostConfigBytes (no configuration comes near
// it; reading a huge one would hold up the start), or a member that is not a text, is
// one log line and leaves the values of the other layers. Log lines name files and keys
// (at most their first 200 characters), never values: "WeiboAppSecret" in particular is
// never logged, shown or written anywhere; where the game logs a value, it logs at most
// its first 200 characters (engine::logExcerpt).
#include <cstddef>
#include <map>
#include <string>

class AppConfig {
public:
    static constexpr size_t kMostConfigBytes = size_t(1024) * 1024;

    static AppConfig* sharedConfig();
    // Forgets the loaded values (tests; a changed data folder) and the override file.
    static void purgeConfig();

    void setOverrideFile(const std::string& path);
    // The value, or "" when no layer gives one. Loads the layers on first use.
    std::string valueForKey(const std::string& key);

private:
    AppConfig() = default;
    void load();
    void readLayer(const std::string& path, bool mustExist);

    bool m_loaded = false;
    std::string m_overrideFile;
    std::map<std::string, std::string> m_values;
};
