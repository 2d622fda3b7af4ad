/*
 * Answers lookups from a map that is filled on the first request, not at construction. Loading
 * goes through the layers in a fixed order, and each readable file writes its text members over
 * those already in the map. Every file passes the same checks for existence, size and JSON form,
 * and one that fails a check leaves the map as it was. Naming another override file only marks the
 * map stale, so the next lookup reads all layers again.
 */
#include "shell/AppConfig.h"

#include <cstdio>

#include "data/DralJson.h"
#include "engine/platform/FileAccess.h"
#include "engine/platform/Log.h"
#include "common/GameSingletons.h"

namespace {

AppConfig* s_config = nullptr;

// The file's bytes, read only up to one past the bound: a file over it (or one without
// an end, a device or a pipe) is never read whole. False when it cannot be opened or
// holds more than `most` bytes; `tooBig` tells the two apart.
bool readBounded(const std::string& path, size_t most, std::string& out, bool& tooBig)
{
    out.clear();
    tooBig = false;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    char buffer[16384];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        out.append(buffer, got);
        // Checked after each chunk, so memory stays within the bound plus one buffer of 16384
        // bytes. A file of exactly `most` bytes still passes.
        if (out.size() > most) {
            tooBig = true;
            break;
        }
    }
    // fread returns 0 at the end of the file and on an error alike; only ferror tells them apart,
    // and it must be asked before the file is closed.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (tooBig || failed) {
        out.clear();
        return false;
    }
    return true;
}

}  // namespace

AppConfig* AppConfig::sharedConfig()
{
    return GameSingletons::shared(
        s_config, [] { return new AppConfig(); }, purgeConfig);
}

void AppConfig::purgeConfig()
{
    GameSingletons::drop(s_config);
}

void AppConfig::setOverrideFile(const std::string& path)
{
    m_overrideFile = path;
    m_loaded = false;
}

std::string AppConfig::valueForKey(const std::string& key)
{
    if (!m_loaded)
        load();
    auto found = m_values.find(key);
    return found == m_values.end() ? "" : found->second;
}

void AppConfig::load()
{
    // Set before reading, so missing or malformed files are tried and logged once, not again at
    // every lookup.
    m_loaded = true;
    m_values.clear();
    engine::FileAccess* files = engine::FileAccess::shared();
    std::string packaged = files->fullPathOf("config.json");
    if (packaged.empty())
        engine::log("AppConfig: the packaged config.json is missing; configured values are empty");
    else
        readLayer(packaged, true);
    // The name is joined without a separator, so the data folder must end with '/'. This layer is
    // optional: its absence is not logged.
    readLayer(files->getDataFolder() + "config.json", false);
    if (!m_overrideFile.empty())
        readLayer(m_overrideFile, true);
}

void AppConfig::readLayer(const std::string& path, bool mustExist)
{
    engine::FileAccess* files = engine::FileAccess::shared();
    if (!files->hasFile(path)) {
        if (mustExist)
            engine::log("AppConfig: cannot read %s; its values are not used", path.c_str());
        return;
    }
    std::string text;
    bool tooBig = false;
    if (!readBounded(path, kMostConfigBytes, text, tooBig)) {
        if (tooBig)
            engine::log("AppConfig: %s holds more than %zu bytes, more than any configuration; its values are not used",
                        path.c_str(), kMostConfigBytes);
        else
            engine::log("AppConfig: cannot read %s; its values are not used", path.c_str());
        return;
    }
    Json::Value root;
    if (!DralJson::parse(text, root) || !root.isObject()) {
        engine::log("AppConfig: %s is not a JSON object; its values are not used", path.c_str());
        return;
    }
    for (const std::string& key : root.getMemberNames()) {
        const Json::Value& value = root[key];
        if (!value.isString()) {
            engine::log("AppConfig: %s: \"%s\" is not a text; ignored", path.c_str(), engine::logExcerpt(key).c_str());
            continue;
        }
        // An empty text counts as a value: "" in a later layer replaces a filled one from an
        // earlier layer.
        m_values[key] = value.asString();
    }
}
