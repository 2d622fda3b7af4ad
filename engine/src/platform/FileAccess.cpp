/*
 * Finds, reads and writes the application's files. Reading resolves names against an ordered list
 * of search folders, while the data folder comes from the description, the environment or a
 * fallback under /tmp. Saving writes a temporary file beside the target and renames it over the
 * old one, so a reader sees either the old or the new content. removeLeftoverTemporaries() clears
 * what a broken-off save leaves, and relies on the same name pattern.
 */
#include "engine/platform/FileAccess.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/platform/DataSync.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {

bool isAbsolute(const std::string& path)
{
    return !path.empty() && path[0] == '/';
}

// mkdir -p; true when the folder exists afterwards.
bool makeFolders(const std::string& path)
{
    if (path.empty())
        return false;
    std::string partial;
    size_t pos = 0;
    // Creates each level in turn: "/a/b" gives "/a", then the whole path once no slash is left.
    while (pos != std::string::npos) {
        pos = path.find('/', pos + 1);
        partial = path.substr(0, pos);
        if (partial.empty())
            continue;
        if (::mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST) {
            log("cannot create folder %s: %s", partial.c_str(), std::strerror(errno));
            return false;
        }
    }
    struct stat st;
    // EEXIST also comes back when a plain file has the name, so the last level is checked to be a
    // folder.
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool writeAll(int fd, const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        // write() may take only part of the bytes, so the loop continues from where it stopped; an
        // interrupted call is simply repeated.
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    return true;
}

std::string withSlash(std::string path)
{
    if (path.empty() || path.back() != '/')
        path += '/';
    return path;
}

const char* nonEmptyVariable(const std::string& name)
{
    if (name.empty())
        return nullptr;
    const char* value = std::getenv(name.c_str());
    // A variable set to nothing counts as unset, so the next choice applies.
    return value && *value ? value : nullptr;
}

}  // namespace

FileAccess* FileAccess::shared()
{
    static FileAccess* instance = new FileAccess();
    return instance;
}

FileAccess::FileAccess()
{
    // Puts the defaults in place, so the object is usable before describe() is called with real
    // values.
    describe(FileDescription());
}

void FileAccess::describe(const FileDescription& description)
{
    m_applicationName = description.applicationName.empty() ? "app" : description.applicationName;
    m_dataFolder = description.dataFolder;
    m_dataFolderVariable = description.dataFolderVariable;
    m_searchFolders = description.searchFolders;
    if (m_searchFolders.empty())
        m_searchFolders.push_back("Resources");
}

std::string FileAccess::defaultDataFolder() const
{
    // This variable names the folder itself, so the application name is not added. With
    // XDG_DATA_HOME=/x and the name "app" the result is "/x/app".
    if (const char* folder = nonEmptyVariable(m_dataFolderVariable))
        return folder;
    if (const char* xdg = nonEmptyVariable("XDG_DATA_HOME"))
        return std::string(xdg) + "/" + m_applicationName;
    if (const char* home = nonEmptyVariable("HOME"))
        return std::string(home) + "/.local/share/" + m_applicationName;
    return "/tmp/" + m_applicationName;
}

void FileAccess::setSearchFolders(const std::vector<std::string>& folders)
{
    // Unlike describe(), this puts no default in for an empty list; relative names are then not
    // found.
    m_searchFolders = folders;
}

void FileAccess::addSearchFolder(const std::string& folder, bool front)
{
    if (front) {
        m_searchFolders.insert(m_searchFolders.begin(), folder);
    } else {
        m_searchFolders.push_back(folder);
    }
}

std::string FileAccess::fullPathOf(const std::string& filename) const
{
    if (filename.empty())
        return "";
    if (isAbsolute(filename))
        return hasFile(filename) ? filename : "";
    // The first folder holding the file wins, so a folder added at the front overrides the later
    // ones.
    for (const auto& dir : m_searchFolders) {
        std::string candidate = withSlash(dir) + filename;
        if (hasFile(candidate))
            return candidate;
    }
    return "";
}

std::string FileAccess::getDataFolder() const
{
    std::string path = m_dataFolder.empty() ? defaultDataFolder() : m_dataFolder;
    path = withSlash(path);
    // The folder is created on each call if needed. A failure is only logged, and the path is
    // returned all the same.
    makeFolders(path.substr(0, path.size() - 1));
    return path;
}

void FileAccess::setDataFolder(const std::string& path)
{
    m_dataFolder = path;
}

bool FileAccess::hasFile(const std::string& path) const
{
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool FileAccess::readBytes(const std::string& path, std::string& out, const char* /*mode*/) const
{
    out.clear();
    if (!hasFile(path))
        return false;
    // In blocks: a stream iterator takes a call a byte, which made copying the level pack
    // (1.4 MB) the longest step of a first start in the browser.
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    std::vector<char> block(1 << 16);
    size_t got = 0;
    while ((got = std::fread(block.data(), 1, block.size(), file)) > 0)
        out.append(block.data(), got);
    // Read before fclose(), after which the stream may not be touched. A partial read is dropped,
    // so out is empty whenever the result is false.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed)
        out.clear();
    return !failed;
}

std::string FileAccess::readText(const std::string& path) const
{
    std::string data;
    // A missing file and an empty one both give an empty string here.
    readBytes(path, data);
    return data;
}

}  // namespace engine

namespace engine {

namespace {

const char kTemporaryInfix[] = ".tmp-";
const size_t kTemporarySuffixLength = 6;  // mkstemp's XXXXXX

}  // namespace

int FileAccess::removeLeftoverTemporaries(const std::string& path) const
{
    const size_t slash = path.rfind('/');
    // For a path such as "/save" the folder is empty: opendir() then needs "/", while the names
    // built below get their slash back.
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
    const std::string prefix = (slash == std::string::npos ? path : path.substr(slash + 1)) + kTemporaryInfix;
    DIR* dir = ::opendir(folder.empty() ? "/" : folder.c_str());
    if (!dir)
        return 0;
    std::vector<std::string> leftovers;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        // For "save" the prefix is "save.tmp-", so only names of exactly 15 characters match. A
        // save of the same path still in progress would match too, so the two must not overlap.
        if (name.size() == prefix.size() + kTemporarySuffixLength && name.compare(0, prefix.size(), prefix) == 0) {
            std::string leftover = folder;
            leftover += '/';
            leftover += name;
            leftovers.push_back(leftover);
        }
    }
    ::closedir(dir);
    int removed = 0;
    // Deleted only after the listing is closed, so the folder does not change while it is being
    // read.
    for (const std::string& leftover : leftovers) {
        if (::unlink(leftover.c_str()) == 0) {
            log("removed %s, left by an interrupted save", leftover.c_str());
            ++removed;
        } else {
            log("cannot remove %s, left by an interrupted save: %s", leftover.c_str(), std::strerror(errno));
        }
    }
    return removed;
}

bool FileAccess::writeFileAtomically(const std::string& path, const std::string& bytes) const
{
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    // Placed in the target's own folder, because rename() replaces a file atomically only within
    // one file system.
    std::string temp = path + kTemporaryInfix + std::string(kTemporarySuffixLength, 'X');
    // mkstemp() writes the chosen name over the X's, and the rename and unlink below depend on it.
    int fd = ::mkstemp(&temp[0]);
    if (fd < 0) {
        log("cannot create %s: %s", temp.c_str(), std::strerror(errno));
        return false;
    }
    // The bytes are synced before the rename; otherwise a power cut could leave the new name on
    // incomplete content.
    bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
    const int writeErrno = errno;
    // close() stands first so that it runs even when writing has failed.
    ok = ::close(fd) == 0 && ok;
    if (!ok) {
        log("cannot write %s: %s", temp.c_str(), std::strerror(writeErrno));
    } else if (std::rename(temp.c_str(), path.c_str()) != 0) {
        log("cannot rename %s to %s: %s", temp.c_str(), path.c_str(), std::strerror(errno));
        ok = false;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    // mkstemp makes the file private; the data folder's files are the player's own.
    ::chmod(path.c_str(), 0644);
    // Syncing the folder makes the rename itself last through a power cut. It is a best effort,
    // and failing here does not fail the save.
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    // Reached only when the new file is in place, so the handler is not told of failed saves.
    DataSync::written();
    return true;
}

}  // namespace engine
