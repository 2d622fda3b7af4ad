#include "data/DralJson.h"

#include <exception>
#include <memory>
#include <string>

#include <json/reader.h>
#include <json/writer.h>

#include "engine/platform/JsonNesting.h"

bool DralJson::isInteger(const Json::Value& value)
{
    const Json::ValueType type = value.type();
    return (type == Json::intValue || type == Json::uintValue) && value.isInt();
}

const Json::Value* DralJson::member(const Json::Value& object, const char* key)
{
    if (!object.isObject())
        return nullptr;
    return object.find(key, key + std::char_traits<char>::length(key));
}

bool DralJson::intMember(const Json::Value& object, const char* key, int& out)
{
    const Json::Value* member = DralJson::member(object, key);
    if (!member || !isInteger(*member))
        return false;
    out = member->asInt();
    return true;
}

bool DralJson::asFlag(const Json::Value& value, bool& out)
{
    if (value.isBool()) {
        out = value.asBool();
        return true;
    }
    if (isInteger(value)) {
        out = value.asInt() != 0;
        return true;
    }
    return false;
}

std::string DralJson::compactText(const Json::Value& value)
{
    // An empty indentation gives the compact form: no spaces, no line breaks. Object
    // members come out in key order because the value keeps them sorted.
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    builder["commentStyle"] = "None";
    return Json::writeString(builder, value) + "\n";
}

bool DralJson::parse(const char* begin, const char* end, Json::Value& root, std::string* why)
{
    std::string errors;
    bool ok = false;
    if (engine::jsonNestingDepth(begin, end) > engine::kMostJsonNesting) {
        // Refused before the library, which would throw (JsonNesting.h).
        root = Json::Value();
        if (why)
            *why = "nested deeper than " + std::to_string(engine::kMostJsonNesting) + " levels";
        return false;
    }
    try {
        // One reader for every parse: making a reader costs more than reading a level.
        static thread_local std::unique_ptr<Json::CharReader> reader;
        if (!reader) {
            Json::CharReaderBuilder builder;
            builder["allowComments"] = true;
            reader.reset(builder.newCharReader());
        }
        ok = reader->parse(begin, end, &root, &errors);
    } catch (const std::exception& e) {
        errors = e.what();
        ok = false;
    }
    if (!ok)
        root = Json::Value();
    if (why)
        *why = errors;
    return ok;
}

bool DralJson::parse(const std::string& text, Json::Value& root, std::string* why)
{
    return parse(text.data(), text.data() + text.size(), root, why);
}
