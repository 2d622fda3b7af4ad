#pragma once
// Whether a plug-in file is safe to load: only the player (the effective user) or root
// may be able to change what the game runs. That holds when the file and every folder
// from it up to "/" are owned by the player or root and writable by no one else (neither
// group nor world). A sticky folder (/tmp) may be writable by others as long as it is
// not the one holding the plug-in: nobody can rename or remove the folders it holds
// except their owners. A link is followed hop by hop, and the folders holding each link
// are checked the same way, since whoever can write one of them can point the link
// elsewhere.
//
// The check answers for the file as it stands; the caller opens the real path it gives,
// so what is opened is what was checked (its folders can only be changed by the player
// or root, who could change the game itself).
#include <string>
#include <sys/types.h>

namespace engine {

struct PluginFileVerdict {
    bool safe = false;
    // The file the links end at, without links (set when safe).
    std::string realPath;
    // When refused: the file or folder at fault and the rule it breaks, for the log.
    std::string offender;
    std::string reason;
};

class PluginFileCheck {
public:
    static PluginFileVerdict check(const std::string& path, uid_t player);
};

}  // namespace engine
