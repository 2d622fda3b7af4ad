/*
 * Answers with the override when one is set, otherwise with the language of the first non-empty
 * locale variable, or English when there is none.
 */
#include "engine/platform/Language.h"

#include <cstdlib>

namespace engine {
namespace {

// -1: no override; otherwise the Language value.
int g_override = -1;

Language fromCode(const std::string& code)
{
    // A prefix test, so "zh_CN.UTF-8" and "zh_TW" both give Chinese, while "de_DE" falls through
    // to Other.
    if (code.rfind("zh", 0) == 0)
        return Language::Chinese;
    if (code.rfind("en", 0) == 0)
        return Language::English;
    return Language::Other;
}

}  // namespace

Language getDeviceLanguage()
{
    if (g_override >= 0)
        return static_cast<Language>(g_override);
    // The first non-empty of these decides, as the C library's own lookup does.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) {
            std::string code(value);
            if (code == "C" || code == "POSIX" || code.rfind("C.", 0) == 0)
                return Language::English;
            return fromCode(code);
        }
    }
    return Language::English;
}

void setLanguageOverride(const std::string& code)
{
    if (code == "zh") {
        g_override = static_cast<int>(Language::Chinese);
    } else if (code == "en") {
        g_override = static_cast<int>(Language::English);
    } else {
        // Only the two exact codes set an override: "zh_CN" drops it, unlike the prefix match in
        // fromCode.
        g_override = -1;
    }
}

void clearLanguageOverride()
{
    g_override = -1;
}

}  // namespace engine
