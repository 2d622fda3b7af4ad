#pragma once
// The texts the game writes itself come in two languages: Chinese on a device set to
// Chinese, English on every other.
#include <string>

#include "engine/platform/Language.h"

inline bool dralIsChinese()
{
    return engine::getDeviceLanguage() == engine::Language::Chinese;
}

// A category's name as the player or designer reads it: the three the menu offers in
// the interface's language, any other as the database names it.
inline std::string dralCategoryName(int catid, const std::string& stored)
{
    if (dralIsChinese())
        return stored;
    switch (catid) {
        case 1:
            return "Classic";
        case 2:
            return "Normal";
        case 4:
            return "Hard";
        default:
            return stored;
    }
}
