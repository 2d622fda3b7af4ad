// Reads a particle emitter description from an XML property list: a flat <dict> of
// <key>NAME</key> followed by one <real>, <integer> or <string> value. Unknown keys
// are skipped; missing keys keep their defaults (zero, white, no texture). A missing
// or unreadable file, or one that is not such a list, gives false and a log line.
#include <tinyxml2.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>

#include "engine/Particles.h"
#include "engine/platform/FileAccess.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {

using ValueMap = std::map<std::string, std::string>;

// Collects the dict into name/text pairs for fromValues to interpret, so no number is parsed here.
// Returns false with a log line on bad XML or a missing plist or dict; an empty dict is still a
// success with an empty map. Entries are added to whatever out already holds.
bool readValueMap(const std::string& bytes, const std::string& file, ValueMap& out)
{
    tinyxml2::XMLDocument doc;
    if (doc.Parse(bytes.data(), bytes.size()) != tinyxml2::XML_SUCCESS) {
        log("particle file %s: not valid XML (%s)", file.c_str(), doc.ErrorStr());
        return false;
    }
    const tinyxml2::XMLElement* plist = doc.FirstChildElement("plist");
    const tinyxml2::XMLElement* dict = plist ? plist->FirstChildElement("dict") : nullptr;
    if (!dict) {
        log("particle file %s: no <plist><dict> at its root", file.c_str());
        return false;
    }
    // The step goes from one key element to the next, so value elements are passed over without
    // looking at their type. A name that occurs twice keeps its last value.
    for (const tinyxml2::XMLElement* key = dict->FirstChildElement("key"); key; key = key->NextSiblingElement("key")) {
        const tinyxml2::XMLElement* value = key->NextSiblingElement();
        // Two keys in a row mean the first has no value. Taking the second key's name as that
        // value would give the first setting a bogus text, so the first is dropped and the loop
        // goes on with the second.
        if (!value || std::strcmp(value->Name(), "key") == 0 || !key->GetText())
            continue;
        // GetText returns null for an empty element, which a std::string cannot be built from;
        // such a value is stored as empty text.
        out[key->GetText()] = value->GetText() ? value->GetText() : "";
    }
    return true;
}

// Missing keys and unusable text both give the fallback. strtof reads a leading number and ignores
// the rest, so "12px" gives 12, while "abc" and the overflowing "1e50" give the fallback.
float number(const ValueMap& m, const char* key, float fallback = 0)
{
    auto it = m.find(key);
    if (it == m.end())
        return fallback;
    char* end = nullptr;
    float v = std::strtof(it->second.c_str(), &end);
    // Text that is no number, or no finite one, keeps the default.
    return end == it->second.c_str() || !std::isfinite(v) ? fallback : v;
}

// "r g b a", each 0..1; missing components keep the fallback's.
ParticleColor color(const ValueMap& m, const char* key, ParticleColor fallback)
{
    auto it = m.find(key);
    if (it == m.end())
        return fallback;
    std::istringstream in(it->second);
    float c[4] = {fallback.r, fallback.g, fallback.b, fallback.a};
    for (float& v : c) {
        // Read into a separate variable because a failed extraction stores 0 in its target, which
        // would overwrite the fallback. With white as fallback, "1 0.5" gives 1, 0.5, 1, 1.
        float read;
        if (!(in >> read))
            break;
        v = read;
    }
    return {c[0], c[1], c[2], c[3]};
}

}  // namespace

bool ParticleConfig::loadFromFile(const std::string& file, ParticleConfig& out)
{
    // Reset before the file is looked up, so a failed lookup leaves the defaults and not the
    // values of an earlier load.
    out = ParticleConfig();
    FileAccess* files = FileAccess::shared();
    std::string path = files->fullPathOf(file);
    std::string bytes;
    if (path.empty() || !files->readBytes(path, bytes)) {
        log("particle file %s: cannot be found or read", file.c_str());
        return false;
    }
    return loadFromBytes(bytes, file, out);
}

bool ParticleConfig::loadFromBytes(const std::string& bytes, const std::string& file, ParticleConfig& out)
{
    // Repeated here because this method can also be called directly with bytes from elsewhere.
    out = ParticleConfig();
    ValueMap m;
    if (!readValueMap(bytes, file, m))
        return false;
    return fromValues(m, file, out);
}

// Turns the pairs into typed fields. The texture is the one required entry: without it out is left
// untouched and the result is false. Otherwise each numeric field is assigned, with 0 for a
// missing key.
bool ParticleConfig::fromValues(const std::map<std::string, std::string>& m, const std::string& file,
                                ParticleConfig& out)
{
    auto tex = m.find("texture");
    if (tex == m.end() || tex->second.empty()) {
        log("particle file %s: no texture named", file.c_str());
        return false;
    }
    out.texture = tex->second;
    float maxParticles = number(m, "maxParticles");
    // The cap is applied while the value is still a float, because converting a float beyond the
    // range of int is undefined. Below the cap the fraction is cut off, so 12.7 gives 12, and a
    // negative count becomes 0.
    if (maxParticles > ParticleConfig::kParticleLimit) {
        log("particle file %s: maxParticles %.0f is more than %d; using %d", file.c_str(), maxParticles,
            ParticleConfig::kParticleLimit, ParticleConfig::kParticleLimit);
        maxParticles = ParticleConfig::kParticleLimit;
    }
    out.maxParticles = maxParticles < 0 ? 0 : static_cast<int>(maxParticles);
    out.duration = number(m, "duration");
    out.emissionRate = number(m, "emissionRate");
    out.lifespan = number(m, "lifespan");
    out.lifespanVariance = number(m, "lifespanVariance");
    out.source = {number(m, "sourceX"), number(m, "sourceY")};
    out.sourceVariance = {number(m, "sourceVarianceX"), number(m, "sourceVarianceY")};
    out.angle = number(m, "angle");
    out.angleVariance = number(m, "angleVariance");
    out.speed = number(m, "speed");
    out.speedVariance = number(m, "speedVariance");
    out.gravity = {number(m, "gravityX"), number(m, "gravityY")};
    out.startSize = number(m, "startSize");
    out.startSizeVariance = number(m, "startSizeVariance");
    out.endSize = number(m, "endSize");
    out.endSizeVariance = number(m, "endSizeVariance");
    out.startSpin = number(m, "startSpin");
    out.startSpinVariance = number(m, "startSpinVariance");
    out.endSpin = number(m, "endSpin");
    out.endSpinVariance = number(m, "endSpinVariance");
    const ParticleColor white{1, 1, 1, 1}, none{0, 0, 0, 0};
    out.startColor = color(m, "startColor", white);
    out.startColorVariance = color(m, "startColorVariance", none);
    out.endColor = color(m, "endColor", white);
    out.endColorVariance = color(m, "endColorVariance", none);
    // Any nonzero number switches this on. A word such as "true" is no number, reads as 0 and
    // leaves it off.
    out.alignToMotion = number(m, "alignToMotion") != 0;
    return true;
}

}  // namespace engine
