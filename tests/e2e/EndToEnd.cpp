#include "EndToEnd.h"

#include <fstream>
#include <sstream>

namespace e2e {

std::string shellQuote(const std::string& text)
{
    // Inside single quotes only the quote itself needs care: close, escape, reopen.
    std::string out = "'";
    for (char c : text) {
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    return out + "'";
}

std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

bool readDump(const std::filesystem::path& path, Json::Value& root, std::string* errors)
{
    std::ifstream in(path);
    std::string why;
    const bool ok = in && Json::parseFromStream(Json::CharReaderBuilder(), in, &root, &why);
    if (errors)
        *errors = in ? why : "cannot read " + path.string();
    return ok;
}

namespace {

void collect(const Json::Value& node, const NodeTest& test, std::vector<const Json::Value*>& out)
{
    if (test(node))
        out.push_back(&node);
    for (const Json::Value& child : node["children"])
        collect(child, test, out);
}

}  // namespace

std::vector<const Json::Value*> findNodes(const Json::Value& root, const NodeTest& test)
{
    std::vector<const Json::Value*> out;
    collect(root, test, out);
    return out;
}

bool hasClass(const Json::Value& root, const std::string& className)
{
    return !findNodes(root, [&](const Json::Value& n) { return n["class"].asString() == className; }).empty();
}

bool showsText(const Json::Value& root, const std::string& text)
{
    return !findNodes(root, [&](const Json::Value& n) { return n["text"].asString() == text; }).empty();
}

}  // namespace e2e
