/*
 * Counts the dotmap and linemap entries of a parsed level and refuses it when either count is over
 * its limit: 65 dots pass, 66 do not.
 */
#include "rules/LevelLimits.h"

#include "data/DralJson.h"

namespace {

Json::ArrayIndex entries(const Json::Value& root, const char* key)
{
    // A missing key or a member that is no array counts as 0, so it passes the limits.
    const Json::Value* member = root.isObject() ? DralJson::member(root, key) : nullptr;
    return member && member->isArray() ? member->size() : 0;
}

}  // namespace

bool LevelLimits::accepts(const Json::Value& root, std::string* why)
{
    const Json::ArrayIndex dots = entries(root, "dotmap");
    const Json::ArrayIndex lines = entries(root, "linemap");
    if (dots <= Json::ArrayIndex(kDralMaxLevelDots) && lines <= Json::ArrayIndex(kDralMaxLevelLines))
        return true;
    if (why) {
        *why = std::to_string(dots) + " dots and " + std::to_string(lines) + " lines, more than a figure can hold (" +
               std::to_string(kDralMaxLevelDots) + " dots, " + std::to_string(kDralMaxLevelLines) + " lines)";
    }
    return false;
}
