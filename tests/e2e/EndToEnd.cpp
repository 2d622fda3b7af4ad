/*
 * These functions keep no state between calls: some prepare a run of the game binary, others look
 * into what a run left behind. A dump search is one recursive walk in which collect gathers
 * pointers to matching nodes, and hasClass and showsText only ask whether the resulting list is
 * empty. Those pointers lead into the caller's JSON tree, so the tree must outlive the list and
 * stay unchanged while it is used.
 */
#include "EndToEnd.h"

#include <sqlite3.h>

#include <fstream>
#include <sstream>

namespace e2e {

std::string shellQuote(const std::string& text)
{
    // Inside single quotes only the quote itself needs care: close, escape, reopen.
    std::string out = "'";
    // For example, it's becomes 'it'\''s', which the shell joins back into one word; an empty text
    // becomes '' and so still counts as an argument.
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
    // Testing the stream first keeps the parser off a file that did not open; why is then empty,
    // and the message names the path instead.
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
    // A node without children yields a null value here, which iterates zero times and so ends the
    // recursion.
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
    // The whole name must match; a node with no class reads as "" and matches only an empty
    // className.
    return !findNodes(root, [&](const Json::Value& n) { return n["class"].asString() == className; }).empty();
}

bool showsText(const Json::Value& root, const std::string& text)
{
    return !findNodes(root, [&](const Json::Value& n) { return n["text"].asString() == text; }).empty();
}

bool copyPackWithOneLineClassic(const std::filesystem::path& db, const std::string& moreSql)
{
    static const char* const kOneLine =
        "{\"dotmap\":[{\"id\":0,\"x\":160,\"y\":300},{\"id\":1,\"x\":480,\"y\":300}],\"linemap\":[{\"d1\":0,"
        "\"d2\":1,\"dash\":false,\"dir\":false,\"id\":0}],\"max_dot_index\":2,\"max_line_index\":1}\n";
    std::error_code error;
    // The error is not looked at here because a folder that could not be made also makes the copy
    // below fail.
    std::filesystem::create_directories(db.parent_path(), error);
    if (!std::filesystem::copy_file(std::filesystem::path(ONESTROKE_GENERATED_RESOURCE_DIR) / "dral_0_2.db", db,
                                    std::filesystem::copy_options::overwrite_existing, error))
        return false;
    sqlite3* handle = nullptr;
    bool ok = sqlite3_open(db.c_str(), &handle) == SQLITE_OK;
    // %Q adds the surrounding quotes and doubles any single quote inside the text.
    char* sql = sqlite3_mprintf("update drallevel set data = %Q where catid = 1;", kOneLine);
    // The first failure skips the remaining SQL, yet the string and the handle are still released
    // below.
    ok = ok && sqlite3_exec(handle, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    ok = ok && (moreSql.empty() || sqlite3_exec(handle, moreSql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK);
    sqlite3_free(sql);
    sqlite3_close(handle);
    return ok;
}

std::vector<std::string> levelRunArguments(const std::filesystem::path& dataDir, const std::filesystem::path& script,
                                           const std::filesystem::path& shots, int index)
{
    return {"--headless",
            "--size",
            "640x1136",
            "--lang",
            "en",
            "--data-dir",
            dataDir.string(),
            "--script",
            script.string(),
            "--screenshot-dir",
            shots.string(),
            "--level",
            "1:" + std::to_string(index)};
}

bool figureFromJson(const std::string& text, LevelFigure& figure)
{
    Json::Value root;
    std::istringstream in(text);
    Json::CharReaderBuilder reader;
    std::string errors;
    // Valid JSON such as [1] is turned away too, since looking up a key by name needs an object.
    if (!Json::parseFromStream(reader, in, &root, &errors) || !root.isObject())
        return false;
    // Dots and lines are appended, so the caller should pass an empty figure.
    for (const Json::Value& d : root["dotmap"])
        figure.dots.push_back({d["id"].asInt(), d["x"].asFloat(), d["y"].asFloat()});
    for (const Json::Value& l : root["linemap"])
        figure.lines.push_back(
            {l["id"].asInt(), l["d1"].asInt(), l["d2"].asInt(), l["dir"].asBool(), l["dash"].asBool()});
    return true;
}

}  // namespace e2e
