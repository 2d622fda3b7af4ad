#pragma once
// Display texts by key, read once from "Localization/Localization_cn.xml" or
// "Localization/Localization_en.xml" by the device language. Each child element of the
// root is one entry; its "key" and "value" attributes give the pair. A key with no
// entry comes back as itself.
#include <tinyxml2.h>

#include <memory>
#include <string>
#include <vector>

struct StringPair {
    std::string key;
    std::string value;
};

class LocalizedString {
public:
    static LocalizedString* sharedInstance();
    // Tests only: the next sharedInstance() reads the table again, in the language
    // current then.
    static void resetSharedForTesting();

    static std::string languageSuffix();
    static void saveAttrToPair(const char* name, const char* value, StringPair* pair);

    std::string getLocString(const std::string& key) const;
    // The further arguments are accepted for callers that pass them; they are not used.
    std::string getLocalizedString(const char* key, ...) const;
    // The first "%d" of the text replaced by n.
    std::string getLocalizedString(const char* key, int n) const;

    const std::vector<std::unique_ptr<StringPair>>& pairs() const { return m_pairs; }
    // Reads the table from the bytes of a localization file, replacing what was read.
    void loadFromBytes(const std::string& bytes);

private:
    LocalizedString();
    void load();

    tinyxml2::XMLDocument m_document;
    std::vector<std::unique_ptr<StringPair>> m_pairs;
};
