/*
 * Feeds raw bytes to the game's parsers and aborts the process when a property that must hold for
 * any input does not. targets() pairs a name with each entry function; an entry quiets the log,
 * parses its input and, where the data has a written form, writes it, reads it back and compares.
 * Input that a parser refuses is a normal outcome, not a failure. Settings, localized strings and
 * the ad setting go through shared objects, which stay in use from one input to the next.
 */
#include "FuzzEntries.h"

#include <cstdio>
#include <cstdlib>

#include "host/HostScript.h"
#include "ads/QZAdSetting.h"
#include "data/DralJson.h"
#include "data/DralLevel.h"
#include "data/LevelJsonLimits.h"
#include "engine/HttpResponse.h"
#include "engine/Particles.h"
#include "engine/platform/Log.h"
#include "engine/platform/SettingsStore.h"
#include "common/LocalizedString.h"

namespace {

// The size is passed along, so a zero byte inside the input does not end the string.
std::string bytes(const uint8_t* data, size_t size)
{
    return std::string(reinterpret_cast<const char*>(data), size);
}

// A level's records are the caller's to free (the level manager does it in the game).
struct OwnedLevel {
    DralLevel level;
    ~OwnedLevel()
    {
        // Only the records the maps point to are deleted here; the maps go with level after this
        // body.
        for (auto& dot : level.dotmap)
            delete dot.second;
        for (auto& line : level.linemap)
            delete line.second;
    }
};

void quiet()
{
    static bool done = false;
    if (!done) {
        engine::setLogToStderr(false);
        done = true;
    }
}

}  // namespace

const std::vector<FuzzEntries::Target>& FuzzEntries::targets()
{
    static const std::vector<Target> all = {
        {"level_json", levelJson},       {"answer_json", answerJson},           {"settings_file", settingsFile},
        {"particle_file", particleFile}, {"localization_xml", localizationXml}, {"host_script", hostScript},
        {"ad_setting", adSetting},
    };
    return all;
}

// Unlike assert, this check also runs in builds that define NDEBUG. abort() runs no destructors,
// so the calling entry's locals are not freed.
void FuzzEntries::require(bool condition, const char* what)
{
    if (condition)
        return;
    std::fprintf(stderr, "fuzz property broken: %s\n", what);
    std::abort();
}

void FuzzEntries::levelJson(const uint8_t* data, size_t size)
{
    quiet();
    const char* text = reinterpret_cast<const char*>(data);
    Json::Value root;
    // The limits are checked before root is read into a level, and only once the text has parsed.
    if (!DralJson::parse(text, text + size, root) || !LevelJsonLimits::accepts(root))
        return;
    OwnedLevel first;
    first.level.updateLevelData(root);
    const std::string written = first.level.jsonString();
    Json::Value again;
    require(DralJson::parse(written, again), "a written level parses");
    require(LevelJsonLimits::accepts(again), "a written level stays within the limits");
    OwnedLevel second;
    second.level.updateLevelData(again);
    // The raw input is not compared, since its spacing or order may differ; only the first written
    // form has to be stable.
    require(second.level.jsonString() == written, "a written level reads back to itself");
}

void FuzzEntries::answerJson(const uint8_t* data, size_t size)
{
    quiet();
    const char* text = reinterpret_cast<const char*>(data);
    Json::Value root;
    if (!DralJson::parse(text, text + size, root))
        return;
    OwnedLevel level;
    level.level.updateLevelAnswer(root);
    const std::string written = DralLevel::answerJson(level.level.answer);
    Json::Value again;
    require(DralJson::parse(written, again), "a written answer parses");
    OwnedLevel back;
    back.level.updateLevelAnswer(again);
    // Compares the answers in memory, so an id lost in writing shows.
    require(back.level.answer == level.level.answer, "a written answer reads back to the same ids");
}

void FuzzEntries::settingsFile(const uint8_t* data, size_t size)
{
    quiet();
    engine::SettingsStore* store = engine::SettingsStore::shared();
    store->loadText(bytes(data, size), "fuzz input");
    const std::string saved = store->text();
    store->loadText(saved, "saved settings");
    require(store->text() == saved, "saved settings read back to themselves");
}

void FuzzEntries::particleFile(const uint8_t* data, size_t size)
{
    quiet();
    engine::ParticleConfig config;
    if (engine::ParticleConfig::loadFromBytes(bytes(data, size), "fuzz input", config)) {
        // Both ends are allowed: 0 and kParticleLimit pass.
        require(config.maxParticles >= 0 && config.maxParticles <= engine::ParticleConfig::kParticleLimit,
                "the particle count is bounded");
    }
}

void FuzzEntries::localizationXml(const uint8_t* data, size_t size)
{
    quiet();
    LocalizedString* table = LocalizedString::sharedInstance();
    table->loadFromBytes(bytes(data, size));
    // The result is ignored: looking up every loaded key only has to survive whatever strings the
    // input held.
    for (const auto& pair : table->pairs())
        table->getLocalizedString(pair->key.c_str(), 7);
}

void FuzzEntries::hostScript(const uint8_t* data, size_t size)
{
    quiet();
    HostScript script;
    std::string error;
    if (!script.parse(bytes(data, size), error))
        require(!error.empty(), "a refused script says why");
}

void FuzzEntries::adSetting(const uint8_t* data, size_t size)
{
    quiet();
    engine::HttpResponse* response = new engine::HttpResponse(nullptr);
    response->setOk(true);
    response->setStatusCode(200);
    response->setBody(std::vector<char>(data, data + size));
    // The handler is called directly with a hand-made 200 response and no request behind it.
    QZAdSetting::sharedSetting()->onSettingFileRequestCompleted(nullptr, response);
    response->release();
}
