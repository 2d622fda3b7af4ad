/*
 * Turns a localization file into a list of key and value pairs and answers lookups from it. The
 * first sharedInstance call picks the file by device language and parses it, so a later change of
 * language does not alter the table. Whatever goes wrong in loading, lookups still work: the table
 * is then empty and each key comes back as its own text.
 */
#include "common/LocalizedString.h"

#include <cstring>

#include "engine/platform/FileAccess.h"
#include "engine/platform/Language.h"
#include "engine/platform/Log.h"
#include "common/GameSingletons.h"

namespace {

LocalizedString* s_shared = nullptr;

}  // namespace

LocalizedString* LocalizedString::sharedInstance()
{
    return GameSingletons::shared(
        s_shared, [] { return new LocalizedString(); }, resetSharedForTesting);
}

void LocalizedString::resetSharedForTesting()
{
    GameSingletons::drop(s_shared);
}

// Whitespace is preserved when parsing, and the first argument has XML entities such as &amp;
// decoded.
LocalizedString::LocalizedString() : m_document(true, tinyxml2::PRESERVE_WHITESPACE)
{
    load();
}

std::string LocalizedString::languageSuffix()
{
    return engine::getDeviceLanguage() == engine::Language::Chinese ? "cn" : "en";
}

void LocalizedString::saveAttrToPair(const char* name, const char* value, StringPair* pair)
{
    // Attributes other than "key" and "value" are ignored, so an entry may carry extra ones.
    if (!name || !pair)
        return;
    if (std::strcmp(name, "key") == 0)
        pair->key = value ? value : "";
    else if (std::strcmp(name, "value") == 0)
        pair->value = value ? value : "";
}

void LocalizedString::load()
{
    const std::string path = std::string("Localization/Localization") + "_" + languageSuffix() + ".xml";
    engine::FileAccess* files = engine::FileAccess::shared();
    std::string bytes;
    const std::string full = files->fullPathOf(path);
    // An empty file counts as unreadable too, and the parser is not reached.
    if (full.empty() || !files->readBytes(full, bytes, "r") || bytes.empty()) {
        engine::log("can not read xml file");
        return;
    }
    loadFromBytes(bytes);
}

void LocalizedString::loadFromBytes(const std::string& bytes)
{
    // Cleared before parsing, so a document without a root leaves an empty table, not the previous
    // one.
    m_pairs.clear();
    m_document.Parse(bytes.data(), bytes.size());
    const tinyxml2::XMLElement* root = m_document.RootElement();
    if (!root) {
        engine::log("no root element");
        return;
    }
    for (const tinyxml2::XMLElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement()) {
        // The pair holds its own copies of the strings, so it does not depend on the parsed
        // document.
        auto pair = std::make_unique<StringPair>();
        for (const tinyxml2::XMLAttribute* a = e->FirstAttribute(); a; a = a->Next()) {
            saveAttrToPair(a->Name(), a->Value(), pair.get());
        }
        m_pairs.push_back(std::move(pair));
    }
}

std::string LocalizedString::getLocString(const std::string& key) const
{
    // A linear search in file order: of two entries with the same key, the first wins.
    for (const auto& pair : m_pairs) {
        if (pair->key == key)
            return pair->value;
    }
    return key;
}

// Serves calls with a key alone. A single number after the key selects the int overload instead,
// since a numeric conversion ranks above the ellipsis.
std::string LocalizedString::getLocalizedString(const char* key, ...) const
{
    return getLocString(key ? key : "");
}

std::string LocalizedString::getLocalizedString(const char* key, int n) const
{
    std::string text = getLocString(key ? key : "");
    // Only the first placeholder is filled: "%d/%d" with 3 gives "3/%d". A text without one is
    // returned unchanged.
    const size_t at = text.find("%d");
    if (at != std::string::npos)
        text.replace(at, 2, std::to_string(n));
    return text;
}
