#pragma once
// The device language: read from the system locale (LC_ALL, LC_MESSAGES, LANG),
// unless the host overrides it (--lang).
#include <string>

namespace engine {

enum class Language { English, Chinese, Other };

Language getDeviceLanguage();
// "zh" or "en"; any other text clears the override.
void setLanguageOverride(const std::string& code);
void clearLanguageOverride();

}  // namespace engine
