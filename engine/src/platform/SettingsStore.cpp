// The settings file is a JSON object {"integers": {...}, "strings": {...}}, keys in
// byte order. It is
// read lazily on the first access and replaced whole on flush: written to a temp file
// beside it, synced, then renamed over the old one, so a crash never leaves half a file.
#include "engine/platform/SettingsStore.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <limits>
#include <memory>

#include <json/json.h>

#include "engine/platform/FileAccess.h"
#include "engine/platform/JsonNesting.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {

const char* const kFileName = "settings.json";
// What releases before this one called the file; a folder that has only that one gets
// it renamed at the first load, so no player loses a setting. Beside ours it is not read.
const char* const kEarlierFileName = "UserDefault.json";

bool parseStore(const std::string& text, Json::Value& root, std::string& why)
{
    if (jsonNestingDepth(text.data(), text.data() + text.size()) > kMostJsonNesting) {
        // Refused before the library, which would throw (JsonNesting.h).
        why = "nested deeper than " + std::to_string(kMostJsonNesting) + " levels";
        return false;
    }
    try {
        Json::CharReaderBuilder builder;
        std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
        if (!reader->parse(text.data(), text.data() + text.size(), &root, &why))
            return false;
    } catch (const std::exception& e) {
        why = e.what();
        return false;
    }
    if (!root.isObject()) {
        why = "not a JSON object";
        return false;
    }
    return true;
}

}  // namespace

SettingsStore* SettingsStore::instance()
{
    static SettingsStore* single = new SettingsStore();
    return single;
}

SettingsStore* SettingsStore::shared()
{
    SettingsStore* store = instance();
    if (!store->m_loaded)
        store->load();
    return store;
}

void SettingsStore::reset()
{
    SettingsStore* store = instance();
    store->m_strings.clear();
    store->m_integers.clear();
    store->m_fileHolds.clear();
    store->m_loaded = false;
}

SettingsStore::SettingsStore() = default;

std::string SettingsStore::filePath() const
{
    return FileAccess::shared()->getDataFolder() + kFileName;
}

void SettingsStore::load()
{
    m_loaded = true;
    m_strings.clear();
    m_integers.clear();
    const std::string path = filePath();
    // A save that a kill interrupted leaves its temporary file; the settings themselves
    // are whole (the old file or the new one).
    FileAccess::shared()->removeLeftoverTemporaries(path);
    takeOverEarlierFile(path);
    std::string text;
    if (!FileAccess::shared()->readBytes(path, text))
        return;  // first start: nothing stored yet
    if (loadText(text, path))
        m_fileHolds = this->text();
}

void SettingsStore::takeOverEarlierFile(const std::string& path)
{
    const std::string earlier = FileAccess::shared()->getDataFolder() + kEarlierFileName;
    if (!FileAccess::shared()->hasFile(earlier))
        return;
    if (FileAccess::shared()->hasFile(path)) {
        // An earlier release run again after this one wrote its own file beside ours (or
        // the files were copied in): ours is read, and the other is left as it is for
        // the player to look at, never merged and never deleted.
        log("settings: both %s and %s are there: reading %s; %s (an earlier release's file) is left unread and "
            "untouched",
            path.c_str(), earlier.c_str(), path.c_str(), earlier.c_str());
        return;
    }
    if (std::rename(earlier.c_str(), path.c_str()) == 0)
        log("settings: %s renamed to %s", earlier.c_str(), path.c_str());
    else
        log("settings: cannot rename %s to %s: %s", earlier.c_str(), path.c_str(), std::strerror(errno));
}

bool SettingsStore::loadText(const std::string& text, const std::string& source)
{
    m_loaded = true;
    m_strings.clear();
    m_integers.clear();
    m_fileHolds.clear();
    Json::Value root;
    std::string why;
    if (!parseStore(text, root, why)) {
        log("settings: %s is unreadable (%s), starting empty", source.c_str(), why.c_str());
        return false;
    }
    const Json::Value& strings = root["strings"];
    if (strings.isObject()) {
        for (const std::string& key : strings.getMemberNames()) {
            if (strings[key].isString())
                m_strings[key] = strings[key].asString();
        }
    }
    const Json::Value& integers = root["integers"];
    if (integers.isObject()) {
        for (const std::string& key : integers.getMemberNames()) {
            if (integers[key].isInt())
                m_integers[key] = integers[key].asInt();
        }
    }
    return true;
}

std::string SettingsStore::getTextSetting(const std::string& key, const std::string& defaultValue)
{
    auto it = m_strings.find(key);
    return it == m_strings.end() ? defaultValue : it->second;
}

void SettingsStore::setTextSetting(const std::string& key, const std::string& value)
{
    m_strings[key] = value;
}

int SettingsStore::getNumberSetting(const std::string& key, int defaultValue)
{
    auto it = m_integers.find(key);
    return it == m_integers.end() ? defaultValue : it->second;
}

void SettingsStore::setNumberSetting(const std::string& key, int value)
{
    m_integers[key] = value;
}

std::string SettingsStore::text() const
{
    Json::Value root(Json::objectValue);
    root["strings"] = Json::Value(Json::objectValue);
    root["integers"] = Json::Value(Json::objectValue);
    for (const auto& kv : m_strings)
        root["strings"][kv.first] = kv.second;
    for (const auto& kv : m_integers)
        root["integers"][kv.first] = kv.second;
    Json::StreamWriterBuilder builder;
    builder["indentation"] = " ";
    // Texts are written as the bytes they are: the library would otherwise turn every
    // byte that is not valid UTF-8 into U+FFFD, and a key changed that way also moves
    // in the sorted order. The reader takes such bytes back unchanged, so a load and a
    // save keep every key and value byte for byte (control bytes are escaped and come
    // back the same).
    builder["emitUTF8"] = true;
    return Json::writeString(builder, root) + "\n";
}

bool SettingsStore::flush()
{
    // Nothing changed since the file was read or written: it holds these values
    // already, and a write (with its sync) would only cost time.
    const std::string now = text();
    const std::string path = filePath();
    if (!m_fileHolds.empty() && now == m_fileHolds && FileAccess::shared()->hasFile(path))
        return true;
    if (!FileAccess::shared()->writeFileAtomically(path, now)) {
        log("settings: cannot save %s", path.c_str());
        return false;
    }
    m_fileHolds = now;
    return true;
}

}  // namespace engine
