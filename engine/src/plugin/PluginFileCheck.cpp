#include "plugin/PluginFileCheck.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace engine {
namespace {

// The kernel's own limit of links in one path.
constexpr int kMostLinks = 40;

std::string folderOf(const std::string& path)
{
    const std::string::size_type slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path)
{
    const std::string::size_type slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string joined(const std::string& folder, const std::string& name)
{
    return (folder == "/" ? "" : folder) + "/" + name;
}

std::string modeText(mode_t mode)
{
    char text[8];
    std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
    return text;
}

// The rule the owner or the write bits of one file or folder break, or "" when none.
// above: a folder above the one holding the plug-in, which may be a sticky one.
std::string brokenRule(const struct stat& st, uid_t player, bool above, const std::string& path)
{
    if (st.st_uid != player && st.st_uid != 0)
        return "is owned by user " + std::to_string(st.st_uid) + ", not by the player (user " + std::to_string(player) +
               ") or root";
    const bool folder = S_ISDIR(st.st_mode);
    const bool sticky = folder && (st.st_mode & S_ISVTX) != 0;
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) == 0 || (sticky && above))
        return "";
    const std::string mode = modeText(st.st_mode);
    if (sticky)
        return "can be written by other users (mode " + mode +
               "): a sticky folder is safe only above the folder holding a plug-in; give the plug-in a folder of "
               "its own there";
    if ((st.st_mode & S_IWOTH) != 0)
        return "can be written by every user (mode " + mode + (folder ? ") and is not sticky" : ")");
    // Set-ups that give each user a group of their own often set a umask of 002, which
    // makes every new file and folder group writable. A group can hold other users, so the
    // rule refuses that all the same; the line says how it came and what mends it.
    return "can be written by its group (mode " + mode + ", as a umask of 002 makes " + (folder ? "folders" : "files") +
           "; chmod g-w " + path + " mends it)";
}

void refuse(PluginFileVerdict& verdict, const char* what, const std::string& path, const std::string& rule)
{
    verdict.safe = false;
    verdict.offender = path;
    verdict.reason = std::string(what) + " " + path + " " + rule;
}

// Every folder from folder (a real path) up to "/".
bool foldersAreSafe(const std::string& folder, uid_t player, PluginFileVerdict& verdict)
{
    bool above = false;
    for (std::string at = folder;; at = folderOf(at)) {
        struct stat st;
        if (::stat(at.c_str(), &st) != 0) {
            refuse(verdict, "the folder", at, std::string("cannot be read (") + std::strerror(errno) + ")");
            return false;
        }
        const std::string rule = brokenRule(st, player, above, at);
        if (!rule.empty()) {
            refuse(verdict, "the folder", at, rule);
            return false;
        }
        if (at == "/")
            return true;
        above = true;
    }
}

}  // namespace

PluginFileVerdict PluginFileCheck::check(const std::string& path, uid_t player)
{
    PluginFileVerdict verdict;
    std::string current = path;
    for (int hop = 0; hop <= kMostLinks; ++hop) {
        char resolved[PATH_MAX];
        if (!::realpath(folderOf(current).c_str(), resolved)) {
            refuse(verdict, "the folder", folderOf(current),
                   std::string("cannot be read (") + std::strerror(errno) + ")");
            return verdict;
        }
        const std::string folder = resolved;
        if (!foldersAreSafe(folder, player, verdict))
            return verdict;
        const std::string here = joined(folder, nameOf(current));
        struct stat st;
        if (::lstat(here.c_str(), &st) != 0) {
            refuse(verdict, "the file", here, std::string("cannot be read (") + std::strerror(errno) + ")");
            return verdict;
        }
        if (S_ISLNK(st.st_mode)) {
            char target[PATH_MAX];
            const ssize_t length = ::readlink(here.c_str(), target, sizeof target);
            if (length <= 0 || length == static_cast<ssize_t>(sizeof target)) {
                refuse(verdict, "the link", here, "cannot be read");
                return verdict;
            }
            const std::string to(target, static_cast<std::size_t>(length));
            current = to[0] == '/' ? to : joined(folder, to);
            continue;
        }
        if (!S_ISREG(st.st_mode)) {
            refuse(verdict, "the file", here, "is not a regular file");
            return verdict;
        }
        const std::string rule = brokenRule(st, player, false, here);
        if (!rule.empty()) {
            refuse(verdict, "the file", here, rule);
            return verdict;
        }
        verdict.safe = true;
        verdict.realPath = here;
        return verdict;
    }
    refuse(verdict, "the file", path, "goes through more than " + std::to_string(kMostLinks) + " links");
    return verdict;
}

}  // namespace engine
