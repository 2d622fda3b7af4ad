#pragma once
// Where the packaged files are for this binary. Installed (cmake --install, the Debian
// package) they sit in <prefix>/share/onestroke/Resources beside <prefix>/bin, whatever the
// prefix; a binary run from its build tree reads the build's generated files (the level
// pack, the subset fonts) first, then the committed ones of the source tree.
#include <string>
#include <vector>

class ResourceFolders {
public:
    // installedRelative: the installed folder relative to the binary's folder;
    // buildFolders: the build tree's folders, used when no installed folder is there.
    static std::vector<std::string> find(const std::string& executable, const std::string& installedRelative,
                                         const std::vector<std::string>& buildFolders);
    // This process's executable (/proc/self/exe), or "" when it cannot be read.
    static std::string executable();
};
