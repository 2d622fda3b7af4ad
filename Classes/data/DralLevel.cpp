#include "data/DralLevel.h"

#include "data/DralJson.h"
#include "data/DralText.h"
#include "data/SqliteDB.h"
#include "engine/platform/Log.h"

namespace {

// The JSON text values are SQLite-quoted (%q) so no stored text can end the quotes.
const char* const kSaveLevelSql = "update drallevel set data = '%q', catid = %d where level_id = %d;";
const char* const kSaveAnswerSql = "update drallevel set answer = '%q' where level_id = %d;";

// A counter stored as a JSON integer, or as a text read the way atoi reads it.
bool readIndex(const Json::Value& root, const char* key, int& out)
{
    const Json::Value* member = DralJson::member(root, key);
    if (!member || member->isNull())
        return false;
    if (DralJson::isInteger(*member)) {
        out = member->asInt();
        return true;
    }
    if (member->isString()) {
        out = dralAtoi(member->asCString());
        return true;
    }
    return false;
}

// Puts a record read from JSON under its id; a later entry with the same id wins. A
// record that this same read made and now replaces is freed, since nothing else can
// know it; records that were in the map before the read may be held by views.
template <typename Record>
void putRead(std::map<int, Record*>& map, const std::map<int, Record*>& before, Record* record)
{
    auto it = map.find(record->id);
    if (it == map.end()) {
        map.emplace(record->id, record);
        return;
    }
    auto old = before.find(record->id);
    if (old == before.end() || old->second != it->second)
        delete it->second;
    it->second = record;
}

bool runLogged(const std::string& sql)
{
    engine::log("sql str len:%lu %s", static_cast<unsigned long>(sql.size()), sql.c_str());
    SqliteDB* db = SqliteDB::sharedDB();
    db->execute(sql);
    return db->lastResult() == 0;
}

}  // namespace

void DralLevel::addDot(DralDot* dot)
{
    if (!dot)
        return;
    dot->id = max_dot_index;
    dotmap[dot->id] = dot;
    ++max_dot_index;
}

void DralLevel::addLine(DralLine* line)
{
    if (!line)
        return;
    line->id = max_line_index;
    linemap[line->id] = line;
    ++max_line_index;
}

void DralLevel::delDot(DralDot* dot)
{
    if (dot)
        dotmap.erase(dot->id);
}

void DralLevel::delLine(DralLine* line)
{
    if (line)
        linemap.erase(line->id);
}

std::string DralLevel::jsonString()
{
    Json::Value root(Json::objectValue);
    Json::Value dots;  // null when there are none
    for (const auto& entry : dotmap) {
        const DralDot* dot = entry.second;
        if (!dot)
            continue;
        Json::Value item(Json::objectValue);
        item["id"] = dot->id;
        item["x"] = dralTruncate(dot->position.x);
        item["y"] = dralTruncate(dot->position.y);
        dots.append(item);
    }
    Json::Value lines;
    for (const auto& entry : linemap) {
        const DralLine* line = entry.second;
        if (!line)
            continue;
        Json::Value item(Json::objectValue);
        item["d1"] = line->d1;
        item["d2"] = line->d2;
        item["dash"] = line->dash;
        item["dir"] = line->dir;
        item["id"] = line->id;
        lines.append(item);
    }
    root["dotmap"] = dots;
    root["linemap"] = lines;
    root["max_dot_index"] = max_dot_index;
    root["max_line_index"] = max_line_index;
    std::string text = DralJson::compactText(root);
    engine::log("result string:%s", text.c_str());
    return text;
}

void DralLevel::updateLevelData(const Json::Value& root)
{
    if (!root.isObject()) {
        engine::log("-- parse level failed --");
        return;
    }
    const Json::Value* dots = DralJson::member(root, "dotmap");
    if (dots && dots->isArray()) {
        const std::map<int, DralDot*> before = dotmap;  // empty on a new level
        for (const Json::Value& element : *dots)
            putRead(dotmap, before, new DralDot(element));
    }
    const Json::Value* lines = DralJson::member(root, "linemap");
    if (lines && lines->isArray()) {
        const std::map<int, DralLine*> before = linemap;
        for (const Json::Value& element : *lines)
            putRead(linemap, before, new DralLine(element));
    }
    readIndex(root, "max_dot_index", max_dot_index);
    readIndex(root, "max_line_index", max_line_index);
}

void DralLevel::saveToDB()
{
    const std::string json = jsonString();
    runLogged(SqliteDB::format(kSaveLevelSql, json.c_str(), catid, level_id));
}

std::string DralLevel::answerJson(const std::vector<int>& ids)
{
    Json::Value root(Json::arrayValue);
    for (int id : ids) {
        Json::Value item(Json::objectValue);
        item["id"] = id;
        root.append(item);
    }
    return DralJson::compactText(root);
}

bool DralLevel::saveAnswerToDB(const std::vector<int>& ids)
{
    if (ids.empty())
        return true;
    const std::string json = answerJson(ids);
    engine::log("save anser json :%s", json.c_str());
    return runLogged(SqliteDB::format(kSaveAnswerSql, json.c_str(), level_id));
}

void DralLevel::updateLevelAnswer(const Json::Value& root)
{
    if (!root.isArray()) {
        engine::log("parse later");
        return;
    }
    for (const Json::Value& element : root) {
        int id = 0;
        if (element.isObject() && DralJson::intMember(element, "id", id))
            answer.push_back(id);
    }
}

void DralLevel::printAll()
{
    engine::log("====== cclevel print all ======");
    for (const auto& entry : dotmap) {
        const DralDot* dot = entry.second;
        if (dot)
            engine::log("dot %d: %.2f,%.2f", dot->id, dot->position.x, dot->position.y);
    }
    for (const auto& entry : linemap) {
        const DralLine* line = entry.second;
        if (line)
            engine::log("line %d: %d,%d", line->id, line->d1, line->d2);
    }
}
