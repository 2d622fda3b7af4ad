#pragma once
// The rules' size bound (rules/LevelLimits.h) on a level's parsed JSON: a level with more
// dots or lines than a figure can hold is refused at load like one whose JSON does not
// parse.
#include <json/value.h>

#include <string>

class LevelJsonLimits {
public:
    // Whether the parsed level JSON is within the limits; when not, why (for the log
    // line). Counts the entries as written, before any record is made.
    static bool accepts(const Json::Value& root, std::string* why = nullptr);
};
