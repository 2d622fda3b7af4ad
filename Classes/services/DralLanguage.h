#pragma once
// The texts the game writes itself come in two languages: Chinese on a device set to
// Chinese, English on every other.
#include "engine/platform/Language.h"

inline bool dralIsChinese()
{
    return engine::getDeviceLanguage() == engine::Language::Chinese;
}
