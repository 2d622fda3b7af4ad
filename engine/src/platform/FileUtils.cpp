/*
 * Finds, reads and tests files for one process-wide object and supplies the folder where data may
 * be written. A relative name goes through fullPathForFilename, which tries the search paths in
 * order. The read methods take a finished path and do no searching. getWritablePath also creates
 * the folder it returns.
 */
#include "engine/platform/FileUtils.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/platform/Log.h"

namespace engine {
namespace {

bool isAbsolute(const std::string& path) { return !path.empty() && path[0] == '/'; }

// mkdir -p; true when the folder exists afterwards.
bool makeFolders(const std::string& path) {
    // For "/a/b" the loop makes "/a", then "/a/b". Searching from pos + 1 steps over the leading
    // slash, and the last round, with pos at npos, takes the whole path.
    if (path.empty()) return false;
    std::string partial;
    size_t pos = 0;
    while (pos != std::string::npos) {
        pos = path.find('/', pos + 1);
        partial = path.substr(0, pos);
        if (partial.empty()) continue;
        if (::mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST) {
            log("cannot create folder %s: %s", partial.c_str(), std::strerror(errno));
            return false;
        }
    }
    // EEXIST is also what mkdir reports for a plain file of that name, so the result rests on this
    // check.
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string withSlash(std::string path) {
    if (path.empty() || path.back() != '/') path += '/';
    return path;
}

std::string defaultWritablePath() {
    // A variable that is set but empty counts as unset, and the next one is tried.
    if (const char* env = std::getenv("ONESTROKE_DATA_DIR"); env && *env) return env;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/onestroke";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/onestroke";
    return "/tmp/onestroke";
}

}  // namespace

FileUtils* FileUtils::getInstance() {
    static FileUtils* instance = new FileUtils();
    return instance;
}

FileUtils::FileUtils() {
#ifdef ONESTROKE_GENERATED_RESOURCE_DIR
    // Pushed first, so a generated file wins over one of the same name in the resource folder.
    m_searchPaths.push_back(ONESTROKE_GENERATED_RESOURCE_DIR);
#endif
#ifdef ONESTROKE_RESOURCE_DIR
    m_searchPaths.push_back(ONESTROKE_RESOURCE_DIR);
#endif
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) { m_searchPaths = paths; }

void FileUtils::addSearchPath(const std::string& path, bool front) {
    if (front) {
        m_searchPaths.insert(m_searchPaths.begin(), path);
    } else {
        m_searchPaths.push_back(path);
    }
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    if (filename.empty()) return "";
    // An absolute name skips the search paths but must still be an existing regular file.
    if (isAbsolute(filename)) return isFileExist(filename) ? filename : "";
    for (const auto& dir : m_searchPaths) {
        std::string candidate = withSlash(dir) + filename;
        if (isFileExist(candidate)) return candidate;
    }
    return "";
}

std::string FileUtils::getWritablePath() const {
    std::string path = m_writablePath.empty() ? defaultWritablePath() : m_writablePath;
    path = withSlash(path);
    // The result is not used: the path is returned even when its folder could not be made.
    makeFolders(path.substr(0, path.size() - 1));
    return path;
}

void FileUtils::setWritablePath(const std::string& path) { m_writablePath = path; }

bool FileUtils::isFileExist(const std::string& path) const {
    struct stat st;
    // stat follows links, so a link to a regular file counts, while a folder does not.
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool FileUtils::getFileData(const std::string& path, std::string& out, const char* /*mode*/) const {
    // Emptied before the checks, so a missing file leaves no earlier contents behind.
    out.clear();
    if (!isFileExist(path)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// A missing file and an empty one both give "".
std::string FileUtils::getStringFromFile(const std::string& path) const {
    std::string data;
    getFileData(path, data);
    return data;
}

}  // namespace engine
