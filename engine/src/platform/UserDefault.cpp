/*
 * Keeps string and integer settings in two in-memory maps backed by one flat JSON file in the
 * writable folder. The first getInstance creates the object and its constructor loads the file.
 * Getters and setters touch the maps alone, so a change reaches the disk only through flush. After
 * reset, the next getInstance reads the file again.
 */
#include "engine/platform/UserDefault.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <json/json.h>
#include <memory>
#include <sstream>

#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {

UserDefault*& instanceSlot() {
    static UserDefault* instance = nullptr;
    return instance;
}

// write may take fewer bytes than asked: if 4 of 10 go out, the next round starts at offset 4 with
// 6 left. A call interrupted by a signal is repeated.
bool writeAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

UserDefault* UserDefault::getInstance() {
    auto& slot = instanceSlot();
    if (!slot) slot = new UserDefault();
    return slot;
}

// Values set since the last flush are dropped, and pointers obtained from getInstance before this
// call become invalid.
void UserDefault::reset() {
    auto& slot = instanceSlot();
    delete slot;
    slot = nullptr;
}

UserDefault::UserDefault() { load(); }

std::string UserDefault::filePath() const {
    return FileUtils::getInstance()->getWritablePath() + "UserDefault.json";
}

void UserDefault::load() {
    std::string path = filePath();
    std::string text;
    if (!FileUtils::getInstance()->getFileData(path, text)) return;  // first start: empty store
    Json::Value root;
    Json::CharReaderBuilder builder;
    std::string errors;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    bool ok = false;
    // The library throws on some input, such as nesting beyond its limit; the exception is turned
    // into the same log line and empty store as a syntax error.
    try {
        ok = reader->parse(text.data(), text.data() + text.size(), &root, &errors);
    } catch (const std::exception& e) {
        errors = e.what();
    }
    if (!ok || !root.isObject()) {
        log("settings file %s is unreadable (%s); starting with empty settings", path.c_str(),
            ok ? "not an object" : errors.c_str());
        return;
    }
    for (const auto& key : root.getMemberNames()) {
        const Json::Value& v = root[key];
        // The JSON type selects the map. Values of other types, or integers too large for int, are
        // skipped and so are absent from the next flush.
        if (v.isString()) {
            m_strings[key] = v.asString();
        } else if (v.isInt()) {
            m_integers[key] = v.asInt();
        }
    }
}

// A key stored as an integer is not found here, and the default is returned.
std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) {
    auto it = m_strings.find(key);
    return it == m_strings.end() ? defaultValue : it->second;
}

void UserDefault::setStringForKey(const std::string& key, const std::string& value) { m_strings[key] = value; }

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) {
    auto it = m_integers.find(key);
    return it == m_integers.end() ? defaultValue : it->second;
}

void UserDefault::setIntegerForKey(const std::string& key, int value) { m_integers[key] = value; }

bool UserDefault::flush() {
    Json::Value root(Json::objectValue);
    for (const auto& [key, value] : m_strings) root[key] = value;
    for (const auto& [key, value] : m_integers) root[key] = value;
    Json::StreamWriterBuilder builder;
    builder["indentation"] = " ";
    std::string text = Json::writeString(builder, root) + "\n";

    // Temp file, fsync, rename: a crash leaves either the old file or the new one.
    std::string path = filePath();
    // Beside the target, so the rename stays within one file system.
    std::string tmp = path + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) {
        log("cannot write settings %s: %s", tmp.c_str(), std::strerror(errno));
        return false;
    }
    bool ok = writeAll(fd, text) && ::fsync(fd) == 0;
    // close stands first so that the descriptor is released even when the write or sync failed.
    ok = (::close(fd) == 0) && ok;
    if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
        log("cannot write settings %s: %s", path.c_str(), std::strerror(errno));
        ::unlink(tmp.c_str());
        return false;
    }
    return true;
}

}  // namespace engine
