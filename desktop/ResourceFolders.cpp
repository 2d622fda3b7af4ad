/*
 * Picks the folders to read packaged files from: the installed one alone when it is complete,
 * otherwise the build folders in the order given.
 */
#include "ResourceFolders.h"

#include <filesystem>
#include <system_error>

#include "engine/platform/Log.h"

std::vector<std::string> ResourceFolders::find(const std::string& executable, const std::string& installedRelative,
                                               const std::vector<std::string>& buildFolders)
{
    if (!executable.empty()) {
        // With /usr/bin/onestroke and ../share/x this names /usr/bin/../share/x, which
        // lexically_normal shortens to /usr/share/x.
        const std::filesystem::path installed = std::filesystem::path(executable).parent_path() / installedRelative;
        std::error_code error;
        // The level pack marks a complete installed folder; a stray empty folder does not count.
        if (std::filesystem::is_regular_file(installed / "dral_0_2.db", error)) {
            const std::string folder = installed.lexically_normal().string();
            engine::log("onestroke: packaged files from %s", folder.c_str());
            return {folder};
        }
    }
    return buildFolders;
}

std::string ResourceFolders::executable()
{
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    // An empty result makes find skip the installed folder and return the build folders.
    return error ? std::string() : self.string();
}
