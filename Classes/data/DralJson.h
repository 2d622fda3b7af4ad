#pragma once
// The few JsonCpp operations the level data needs, in the forms that never throw:
// member tests that accept only true JSON integers, the compact sorted writer with its
// closing line feed, and a reader (comments allowed) that turns anything the library
// throws into a failed parse.
#include <json/value.h>

#include <string>

class DralJson {
public:
    // The member of an object, or null (also for a value that is no object).
    static const Json::Value* member(const Json::Value& object, const char* key);
    // Whether the member name [name, end) is exactly key.
    static bool keyIs(const char* name, const char* end, const char* key)
    {
        for (; name != end; ++name, ++key) {
            if (*key == '\0' || *name != *key)
                return false;
        }
        return *key == '\0';
    }
    // Calls visit(name, end, member) for each member of an object, in the object's
    // order; nothing for a value that is no object. One walk instead of a lookup per
    // field, for records read by the hundred thousand at start.
    template <typename Visit>
    static void forEachMember(const Json::Value& object, Visit&& visit)
    {
        if (!object.isObject())
            return;
        for (auto it = object.begin(); it != object.end(); ++it) {
            const char* end = nullptr;
            const char* name = it.memberName(&end);
            visit(name, end, *it);
        }
    }
    // A number written without fraction or exponent that fits an int.
    static bool isInteger(const Json::Value& value);
    static bool intMember(const Json::Value& object, const char* key, int& out);
    // A JSON integer (non-zero is true) or a boolean; out is left alone otherwise.
    static bool asFlag(const Json::Value& value, bool& out);

    static std::string compactText(const Json::Value& value);
    // False, with the reason, when the text is not JSON or the library gives up on it
    // (too deep, out of range).
    static bool parse(const char* begin, const char* end, Json::Value& root, std::string* why = nullptr);
    static bool parse(const std::string& text, Json::Value& root, std::string* why = nullptr);
};
