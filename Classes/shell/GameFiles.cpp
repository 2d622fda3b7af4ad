/*
 * Fills the engine's file description from the game's fixed names and the host's folders, and
 * hands out the plug-in variable's name; the environment itself is not read here.
 */
#include "shell/GameFiles.h"

namespace {

const char* const kApplicationName = "onestroke";
const char* const kDataDirVariable = "ONESTROKE_DATA_DIR";
const char* const kPluginPathVariable = "ONESTROKE_PLUGIN_PATH";

}  // namespace

engine::FileDescription GameFiles::describe(const std::vector<std::string>& resourceFolders, const std::string& dataDir)
{
    engine::FileDescription description;
    description.applicationName = kApplicationName;
    description.dataFolder = dataDir;
    description.dataFolderVariable = kDataDirVariable;
    description.searchFolders = resourceFolders;
    return description;
}

const char* GameFiles::pluginPathVariable()
{
    return kPluginPathVariable;
}
