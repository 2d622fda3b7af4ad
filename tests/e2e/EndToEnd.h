#pragma once
// What the end-to-end tests share: quoting for the shell that runs the real binary,
// reading the files it writes, and reading and searching its scene dumps; a player's
// copy whose classic levels are all one line, and the command line that plays one; a
// stored level figure read as the rules take it.
#include <json/json.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "rules/LevelFigure.h"

namespace e2e {

// text as one word for /bin/sh, whatever it holds.
std::string shellQuote(const std::string& text);

// The whole file as bytes; "" when it cannot be read.
std::string readFile(const std::filesystem::path& path);

// A dump (`dump NAME` of a host script) as JSON; false, with the reason in errors,
// when the file is missing or no JSON.
bool readDump(const std::filesystem::path& path, Json::Value& root, std::string* errors = nullptr);

using NodeTest = std::function<bool(const Json::Value&)>;

// Every node of a dump's tree that passes the test, in drawing order (parents first).
std::vector<const Json::Value*> findNodes(const Json::Value& root, const NodeTest& test);

bool hasClass(const Json::Value& root, const std::string& className);
bool showsText(const Json::Value& root, const std::string& text);

// Copies the shipped pack to `db` and makes every level of category 1 one line between
// two dots at the same place (ids stay, so the start adds nothing from the pack), so one
// drag passes any of them; `moreSql` runs after. False when the copy or SQL fails.
bool copyPackWithOneLineClassic(const std::filesystem::path& db, const std::string& moreSql = "");

// The real binary's arguments for playing `script` on the game page of classic level
// `index`, headless at 640x1136 in English, with the data folder and where shots go.
std::vector<std::string> levelRunArguments(const std::filesystem::path& dataDir, const std::filesystem::path& script,
                                           const std::filesystem::path& shots, int index);

// A level's stored figure (the JSON of its `data` column) as the rules take it: its dots
// and lines with their one-way and twice flags; false when the text is no JSON object.
bool figureFromJson(const std::string& text, LevelFigure& figure);

}  // namespace e2e
