#pragma once
// A temporary folder of plug-ins for a test: install("AdsGDT", "recording_ads") links
// the test build's recording_ads.so in as AdsGDT.so. The folder is removed with the
// object.
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

class PluginFolder {
public:
    PluginFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "plugins-XXXXXX").string();
        if (mkdtemp(&pattern[0]))
            m_path = pattern;
    }
    ~PluginFolder()
    {
        std::error_code ignored;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ignored);
    }
    PluginFolder(const PluginFolder&) = delete;
    PluginFolder& operator=(const PluginFolder&) = delete;

    const std::string& path() const { return m_path; }
    static std::string built(const std::string& library)
    {
        return std::string(ONESTROKE_TEST_PLUGIN_DIR) + "/" + library + ".so";
    }
    // True when the link is in place.
    bool install(const std::string& name, const std::string& library) const
    {
        std::error_code error;
        std::filesystem::create_symlink(built(library), m_path + "/" + name + ".so", error);
        return !error;
    }
    bool write(const std::string& file, const std::string& bytes) const;

private:
    std::string m_path;
};

#include <fstream>

inline bool PluginFolder::write(const std::string& file, const std::string& bytes) const
{
    std::ofstream out(m_path + "/" + file, std::ios::binary);
    out << bytes;
    return bool(out);
}
