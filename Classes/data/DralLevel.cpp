/*
 * Holds a level's figure as maps of dots and lines by id, edits them, and moves them to and from
 * JSON, a parsed text figure and the database. Both updateLevelData overloads and the add methods
 * go through putRecord, which decides whether a replaced record is deleted or detached. A detached
 * record is out of the map but still allocated, so pointers held elsewhere stay valid until
 * deleteFigure frees it along with the mapped ones. The two save methods build compact JSON, quote
 * it into an update statement and run it through runLogged.
 */
#include "data/DralLevel.h"

#include <set>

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
    // An integer too large for an int, such as 3000000000, fails this test and falls through to
    // false, so the caller's counter keeps its value.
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

// Puts a record under its id. One it replaces is detached, unless this same read made
// it (before: the map as it was before the read), since then nothing else can know it.
template <typename Record>
void putRecord(std::map<int, Record*>& map, const std::map<int, Record*>& before, Record* record,
               std::vector<Record*>& detached)
{
    // One search: a level's records come in id order, so each new one goes in at the end.
    auto it = map.lower_bound(record->id);
    // lower_bound stops at the first id not below the new one, which is also the right hint for
    // the insertion.
    if (it == map.end() || it->first != record->id) {
        map.emplace_hint(it, record->id, record);
        return;
    }
    // Putting a record back in its own place must change nothing; going on would delete or detach
    // a record the map still uses.
    if (it->second == record)
        return;
    // Say the map held A under id 1 and the read brings B, then C, both with id 1. B replaces A,
    // which before lists, so A is detached; C replaces B, which before does not list, so B is
    // deleted.
    auto old = before.find(record->id);
    if (old == before.end() || old->second != it->second)
        delete it->second;
    else
        detached.push_back(it->second);
    it->second = record;
}

template <typename Record>
void detach(std::map<int, Record*>& map, Record* record, std::vector<Record*>& detached)
{
    // The match is by id, and the record moved to the detached list is the one the map holds.
    auto it = map.find(record->id);
    if (it == map.end())
        return;
    detached.push_back(it->second);
    map.erase(it);
}

// Each record once, whether it is in the map, detached, or both.
template <typename Record>
void deleteAll(std::map<int, Record*>& map, std::vector<Record*>& detached)
{
    // A record removed and then added again is both detached and in the map; the set keeps it from
    // being deleted twice.
    std::set<Record*> records(detached.begin(), detached.end());
    for (const auto& entry : map)
        records.insert(entry.second);
    records.erase(nullptr);
    for (Record* record : records)
        delete record;
    map.clear();
    detached.clear();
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
    // The level hands out the id, overwriting what the dot carried. Passing dotmap as its own
    // earlier state makes a replaced dot count as known, so it is detached and not deleted.
    dot->id = max_dot_index;
    putRecord(dotmap, dotmap, dot, detachedDots);
    ++max_dot_index;
}

void DralLevel::addLine(DralLine* line)
{
    if (!line)
        return;
    line->id = max_line_index;
    putRecord(linemap, linemap, line, detachedLines);
    ++max_line_index;
}

// The counter is not lowered, so the next addDot does not take over the removed dot's id.
void DralLevel::delDot(DralDot* dot)
{
    if (dot)
        detach(dotmap, dot, detachedDots);
}

void DralLevel::delLine(DralLine* line)
{
    if (line)
        detach(linemap, line, detachedLines);
}

std::string DralLevel::jsonString()
{
    Json::Value root(Json::objectValue);
    // The first append turns the null into an array. With no dots "dotmap" is written as null,
    // which updateLevelData skips because it is not an array.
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

// Merges into the present figure: records whose ids the JSON does not mention stay, and a missing
// section or counter leaves its part unchanged.
void DralLevel::updateLevelData(const Json::Value& root)
{
    if (!root.isObject()) {
        engine::log("-- parse level failed --");
        return;
    }
    const Json::Value* dots = DralJson::member(root, "dotmap");
    if (dots && dots->isArray()) {
        // The copy holds pointers only, and must be taken before the loop starts replacing
        // entries.
        const std::map<int, DralDot*> before = dotmap;  // empty on a new level
        for (const Json::Value& element : *dots)
            putRecord(dotmap, before, new DralDot(element), detachedDots);
    }
    const Json::Value* lines = DralJson::member(root, "linemap");
    if (lines && lines->isArray()) {
        const std::map<int, DralLine*> before = linemap;
        for (const Json::Value& element : *lines)
            putRecord(linemap, before, new DralLine(element), detachedLines);
    }
    readIndex(root, "max_dot_index", max_dot_index);
    readIndex(root, "max_line_index", max_line_index);
}

void DralLevel::updateLevelData(const DralLevelText::Figure& figure)
{
    if (figure.hasDots) {
        const std::map<int, DralDot*> before = dotmap;
        for (const DralLevelText::Dot& d : figure.dots) {
            auto* dot = new DralDot();
            dot->id = d.id;
            dot->position = engine::Vec2(float(d.x), float(d.y));
            putRecord(dotmap, before, dot, detachedDots);
        }
    }
    if (figure.hasLines) {
        const std::map<int, DralLine*> before = linemap;
        for (const DralLevelText::Line& l : figure.lines) {
            auto* line = new DralLine(l.d1, l.d2);
            line->id = l.id;
            line->dir = l.dir;
            line->dash = l.dash;
            putRecord(linemap, before, line, detachedLines);
        }
    }
    if (figure.hasMaxDot)
        max_dot_index = figure.maxDot;
    if (figure.hasMaxLine)
        max_line_index = figure.maxLine;
}

// Copies plain values in ascending id order, so the result does not depend on the records staying
// alive.
LevelFigure DralLevel::figure() const
{
    LevelFigure figure;
    figure.levelId = level_id;
    figure.dots.reserve(dotmap.size());
    for (const auto& [id, dot] : dotmap) {
        figure.dots.push_back({id, dot->position.x, dot->position.y});
    }
    figure.lines.reserve(linemap.size());
    for (const auto& [id, line] : linemap) {
        figure.lines.push_back({id, line->d1, line->d2, line->dir, line->dash});
    }
    return figure;
}

bool DralLevel::saveToDB()
{
    const std::string json = jsonString();
    // The arguments follow the placeholders: data, catid, level_id. The last two are both ints, so
    // swapping them would still compile and update the wrong row.
    return runLogged(SqliteDB::format(kSaveLevelSql, json.c_str(), catid, level_id));
}

// Ids 3 and 5 give [{"id":3},{"id":5}] and a line feed, the form updateLevelAnswer reads back.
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
    // Nothing to save counts as success, and an answer already stored stays as it is.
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
    // Ids are appended in order, duplicates included, to whatever answer already holds; elements
    // without an integer id are passed over.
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

// Frees every dot and line, so pointers to them must be dropped first. The id counters and the
// answer are left as they are.
void DralLevel::deleteFigure()
{
    deleteAll(dotmap, detachedDots);
    deleteAll(linemap, detachedLines);
}
