/*
 * Counts a parsed level's dot and line entries and lets LevelLimits judge both counts.
 */
#include "data/LevelJsonLimits.h"

#include "data/DralJson.h"
#include "rules/LevelLimits.h"

namespace {

Json::ArrayIndex entries(const Json::Value& root, const char* key)
{
    const Json::Value* member = root.isObject() ? DralJson::member(root, key) : nullptr;
    // A text or object counts as 0 here; levelResponsed refuses it separately.
    return member && member->isArray() ? member->size() : 0;
}

}  // namespace

bool LevelJsonLimits::accepts(const Json::Value& root, std::string* why)
{
    return LevelLimits::accepts(entries(root, "dotmap"), entries(root, "linemap"), why);
}
