#pragma once
// The game's files as the engine's file utilities are told about them: the name that
// the per-user folder carries (~/.local/share/onestroke), the environment variable that
// moves that folder (ONESTROKE_DATA_DIR), and the folders holding the packaged files,
// in search order. The host knows where those folders are and which data folder the
// player asked for; the game knows the rest.
#include <string>
#include <vector>

#include "engine/platform/FileAccess.h"

class GameFiles {
public:
    // resourceFolders: searched in order; dataDir: "" for the default data folder.
    static engine::FileDescription describe(const std::vector<std::string>& resourceFolders,
                                            const std::string& dataDir = "");
    // The environment variable listing plug-in folders (colon-separated), searched
    // after the host's own folders.
    static const char* pluginPathVariable();
};
