#include "shell/AppConfig.h"

#include "data/DralJson.h"
#include "engine/platform/FileAccess.h"
#include "engine/platform/Log.h"
#include "services/GameSingletons.h"

namespace {

AppConfig* s_config = nullptr;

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
    m_loaded = true;
    m_values.clear();
    engine::FileAccess* files = engine::FileAccess::shared();
    std::string packaged = files->fullPathOf("config.json");
    if (packaged.empty())
        engine::log("AppConfig: the packaged config.json is missing; configured values are empty");
    else
        readLayer(packaged, true);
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
    std::string text = files->readText(path);
    Json::Value root;
    if (!DralJson::parse(text, root) || !root.isObject()) {
        engine::log("AppConfig: %s is not a JSON object; its values are not used", path.c_str());
        return;
    }
    for (const std::string& key : root.getMemberNames()) {
        const Json::Value& value = root[key];
        if (!value.isString()) {
            engine::log("AppConfig: %s: \"%s\" is not a text; ignored", path.c_str(), key.c_str());
            continue;
        }
        m_values[key] = value.asString();
    }
}
