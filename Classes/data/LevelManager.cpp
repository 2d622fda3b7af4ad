#include "data/LevelManager.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <unordered_map>

#include "data/DralJson.h"
#include "data/DralLevelText.h"
#include "data/DralText.h"
#include "rules/LevelFigure.h"
#include "data/LevelJsonLimits.h"
#include "data/LevelSchema.h"
#include "data/SqliteDB.h"
#include "engine/platform/Log.h"

namespace {

const char* const kCategoriesSql = "select catid, catname, progress from dralcat;";
const char* const kLevelsSql =
    "select level_id,passed,data,catid,seq from drallevel where catid = %d order by seq asc;";
const char* const kMaxLevelIdSql = "select max(level_id) from drallevel;";
const char* const kNewLevelSql = "insert into drallevel(level_id,catid,data,seq) values(%d,%d,'%q',%d);";
const char* const kLevelSeqSql = "update drallevel set seq = %d where level_id = %d;";
const char* const kLevelPassedSql = "update drallevel set passed = 1 where level_id = %d;";
const char* const kNoHintLevelsSql = "select level_id from dralnohint;";
const char* const kNoHintPassSql = "insert or ignore into dralnohint(level_id) values(%d);";
// Only ever raised, in the statement itself: another copy of the game on the same data
// folder (or an older process still running) may have stored more than this one knows.
// A stored value that is NULL or no number counts as 0.
const char* const kProgressSql =
    "update dralcat set progress = max(coalesce(cast(progress as integer), 0), %d) where catid = %d";

LevelManager* s_shared = nullptr;

const char* column(int columns, char** values, int i)
{
    return i < columns && values ? values[i] : nullptr;
}

// A category's progress as stored; one that is NULL, no whole number or below 1 would
// lock the whole category, so it counts as at least 1, with a log line.
int readProgress(int catid, const char* text)
{
    const int progress = dralAtoi(text);
    char* end = nullptr;
    if (text)
        std::strtoll(text, &end, 10);
    const bool whole = text && end != text && *end == '\0';
    if (whole && progress >= 1)
        return progress;
    const int taken = std::max(progress, 1);
    engine::log("category %d: progress %s%s%s read as %d", catid, text ? "'" : "NULL", text ? text : "",
                text ? "'" : "", taken);
    return taken;
}

}  // namespace

LevelManager* LevelManager::sharedManager()
{
    if (!s_shared)
        s_shared = new LevelManager();
    return s_shared;
}

void LevelManager::resetSharedForTesting()
{
    delete s_shared;  // the destructor is private: only this may end the manager
    s_shared = nullptr;
}

LevelManager::~LevelManager()
{
    for (const std::unique_ptr<DralLevel>& level : m_ownedLevels)
        level->deleteFigure();
}

void LevelManager::initial()
{
    updateAllData();
}

void LevelManager::updateAllData()
{
    // The records of the old load stay owned (and alive) until the manager goes.
    m_categories.clear();
    m_levelLists.clear();
    loadCategoryList();
    loadLevelList();
    loadNoHintMarks();
    printAllData();
    logWhatWasLoaded();
}

// The dump says "cat num:0" for a file without categories; say plainly that the menu
// will have nothing to open.
void LevelManager::logWhatWasLoaded()
{
    size_t levels = 0;
    for (const std::vector<DralLevel*>* list : m_levelLists)
        levels += list ? list->size() : 0;
    if (m_categories.empty())
        engine::log("level data: the database holds no categories; there is nothing to play");
    else if (levels == 0)
        engine::log("level data: the database holds %d categories but no levels; there is nothing to play",
                    int(m_categories.size()));
}

// Which levels were passed without a hint. A copy from before the table existed gets
// it now (empty); a copy that cannot take it (read-only) just shows no marks.
void LevelManager::loadNoHintMarks()
{
    SqliteDB* db = SqliteDB::sharedDB();
    db->execute(LevelSchema::kCreateNoHintTable);
    std::unordered_map<int, DralLevel*> byId;
    for (std::vector<DralLevel*>* list : m_levelLists) {
        for (DralLevel* level : list ? *list : std::vector<DralLevel*>{})
            if (level)
                byId[level->level_id] = level;
    }
    db->getRecords(kNoHintLevelsSql, noHintResponsed, &byId);
}

int LevelManager::noHintResponsed(void* context, int columns, char** values, char**)
{
    auto* byId = static_cast<std::unordered_map<int, DralLevel*>*>(context);
    if (columns < 1 || !values || !values[0])
        return 0;
    auto it = byId->find(dralAtoi(values[0]));
    if (it != byId->end())
        it->second->nohint = 1;
    return 0;
}

void LevelManager::loadCategoryList()
{
    SqliteDB* db = SqliteDB::sharedDB();
    if (db->getRecords(kCategoriesSql, categoryListResponsed, this) != 0) {
        engine::log("load categories failed: %s", db->errorText().c_str());
    }
}

void LevelManager::loadLevelList()
{
    SqliteDB* db = SqliteDB::sharedDB();
    // Copied first: the row callback appends to the lists, never to the categories,
    // but the walk should not depend on that.
    const std::vector<DralCategory*> categories = m_categories;
    for (DralCategory* category : categories) {
        const std::string sql = SqliteDB::format(kLevelsSql, category->catid);
        if (db->getRecords(sql, levelResponsed, this) != 0) {
            engine::log("load levels of category %d failed: %s", category->catid, db->errorText().c_str());
        }
    }
}

int LevelManager::categoryListResponsed(void* context, int columns, char** values, char**)
{
    auto* manager = static_cast<LevelManager*>(context);
    if (!manager)
        return 1;
    const int catid = dralAtoi(column(columns, values, 0));
    manager->addCategory(catid, column(columns, values, 1), readProgress(catid, column(columns, values, 2)));
    return 0;
}

namespace {

// A figure member that is there but holds no records (an object, a text, a number)
// means the level's dots or lines were refused, not that it has none.
bool holdsRecords(const Json::Value& root, const char* key)
{
    const Json::Value* member = DralJson::member(root, key);
    return !member || member->isNull() || member->isArray();
}

// A line to its own dot has no length to trace along, and of two lines joining the same
// two dots the game only ever takes the first: a figure with either could never be
// passed, and nothing would say so. It is refused like one that does not read, so the
// game page tells the player it cannot be passed and the editor opens it read-only.
void refuseUntraceableFigure(DralLevel& level)
{
    if (level.figureRefused || level.linemap.empty())
        return;
    const LevelFigure figure = level.figure();
    int repeated = -1;
    const FigureLine* line = figure.untraceableLine(&repeated);
    if (!line)
        return;
    if (repeated < 0)
        engine::log("level %d: line %d joins dot %d to itself, no figure", level.level_id, line->id, line->d1);
    else
        engine::log("level %d: line %d joins dots %d and %d, as line %d does; no figure", level.level_id, line->id,
                    line->d1, line->d2, repeated);
    level.deleteFigure();
    level.figureRefused = true;
}

}  // namespace

int LevelManager::levelResponsed(void* context, int columns, char** values, char**)
{
    auto* manager = static_cast<LevelManager*>(context);
    if (!manager)
        return 1;
    auto* level = new DralLevel();
    level->level_id = dralAtoi(column(columns, values, 0));
    level->passed = dralAtoi(column(columns, values, 1));
    static thread_local DralLevelText::Figure figure;  // its room serves every level read
    const char* data = column(columns, values, 2);
    const char* dataEnd = data ? data + std::char_traits<char>::length(data) : nullptr;
    if (data && DralLevelText::read(data, dataEnd, figure)) {
        // The form the game writes: read straight into records.
        level->updateLevelData(figure);
    } else if (data) {
        Json::Value root;
        std::string why;
        if (!DralJson::parse(data, dataEnd, root, &why)) {
            engine::log("level %d: level JSON does not parse, no figure: %s", level->level_id, why.c_str());
            level->figureRefused = true;
        } else if (!LevelJsonLimits::accepts(root, &why)) {
            engine::log("level %d: level too big, no figure: %s", level->level_id, why.c_str());
            level->figureRefused = true;
        } else if (!root.isObject() || !holdsRecords(root, "dotmap") || !holdsRecords(root, "linemap")) {
            engine::log("level %d: level JSON holds no dot or line list where one belongs, no figure", level->level_id);
            level->figureRefused = true;
        } else {
            level->updateLevelData(root);
        }
    } else {
        engine::log("level %d: no level JSON (NULL), no figure", level->level_id);
        level->figureRefused = true;
    }
    refuseUntraceableFigure(*level);
    level->catid = dralAtoi(column(columns, values, 3));
    level->seq = dralAtoi(column(columns, values, 4));
    manager->addLevel(level);
    return 0;
}

int LevelManager::maxLevelIDResponsed(void* context, int columns, char** values, char**)
{
    auto* manager = static_cast<LevelManager*>(context);
    if (!manager)
        return 1;
    if (const char* value = column(columns, values, 0))
        manager->m_maxLevelID = dralAtoi(value);
    return 0;
}

void LevelManager::addCategory(int catid, const char* name, int progress)
{
    m_ownedCategories.emplace_back(new DralCategory(catid, name, progress));
    m_categories.push_back(m_ownedCategories.back().get());
    m_ownedLists.emplace_back(new std::vector<DralLevel*>());
    m_levelLists.push_back(m_ownedLists.back().get());
}

int LevelManager::getCategoryIndexFromID(int catid)
{
    for (size_t i = 0; i < m_categories.size(); ++i) {
        if (m_categories[i] && m_categories[i]->catid == catid)
            return int(i);
    }
    return -1;
}

void LevelManager::addLevel(DralLevel* level)
{
    if (!level)
        return;
    m_ownedLevels.emplace_back(level);
    const int index = getCategoryIndexFromID(level->catid);
    if (index < 0 || size_t(index) >= m_levelLists.size() || !m_levelLists[index]) {
        engine::log("can't find the category index:%d", index);
        return;
    }
    m_levelLists[index]->push_back(level);
}

std::vector<DralLevel*>* LevelManager::getLevelListForCategory(int catid)
{
    const int index = getCategoryIndexFromID(catid);
    if (index < 0 || size_t(index) >= m_levelLists.size())
        return nullptr;
    return m_levelLists[index];
}

DralLevel* LevelManager::getLevelWithIndex(int catid, int index)
{
    std::vector<DralLevel*>* list = getLevelListForCategory(catid);
    if (!list || index < 0 || size_t(index) >= list->size())
        return nullptr;
    return (*list)[index];
}

DralLevel* LevelManager::getLevelWithID(int level_id)
{
    for (std::vector<DralLevel*>* list : m_levelLists) {
        if (!list)
            continue;
        for (DralLevel* level : *list) {
            if (level && level->level_id == level_id)
                return level;
        }
    }
    return nullptr;
}

bool LevelManager::hasNextLevel(int catid, int index)
{
    std::vector<DralLevel*>* list = getLevelListForCategory(catid);
    return list && index >= 0 && size_t(index) + 1 < list->size();
}

int LevelManager::getMaxLevelID()
{
    SqliteDB::sharedDB()->getRecords(kMaxLevelIdSql, maxLevelIDResponsed, this);
    return m_maxLevelID;
}

int LevelManager::createNewLevel()
{
    const int maxId = getMaxLevelID();
    if (maxId == std::numeric_limits<int>::max()) {
        engine::log("create new level: the largest level id %d leaves no id for a new level", maxId);
        return -1;
    }
    DralLevel level;
    level.level_id = std::max(maxId + 1, LevelSchema::kFirstDesignLevelId);
    level.catid = 1;
    level.seq = level.level_id;
    const int id = level.level_id;
    engine::log("create new level:%s", ("level" + std::to_string(id)).c_str());
    const std::string json = level.jsonString();
    const std::string sql = SqliteDB::format(kNewLevelSql, id, 1, json.c_str(), id);
    engine::log("sql str len:%lu", static_cast<unsigned long>(sql.size()));
    SqliteDB* db = SqliteDB::sharedDB();
    db->execute(sql);
    if (db->lastResult() != 0) {
        engine::log("create new level: level %d could not be stored", id);
        return -1;
    }
    // The new row joins its category's list like any other, so the editor can open it
    // by id and it is played after a save.
    updateAllData();
    engine::log("finish create new level");
    return id;
}

void LevelManager::updateLevelSeq(int level_id, int seq)
{
    SqliteDB::sharedDB()->execute(SqliteDB::format(kLevelSeqSql, seq, level_id));
    updateAllData();
}

bool LevelManager::setLevelPassed(int catid, int index)
{
    return recordPass(catid, index, {});
}

bool LevelManager::recordPass(int catid, int index, const std::vector<int>& answer, bool withoutHint)
{
    DralLevel* level = getLevelWithIndex(catid, index);
    if (!level)
        return false;
    level->passed = 1;
    if (withoutHint)
        level->nohint = 1;
    // Passing level i opens level i + 1; progress never falls. Computed wide so the
    // last possible index cannot overflow.
    const int opens = int(std::min<long long>(static_cast<long long>(index) + 2, INT_MAX));
    const int position = getCategoryIndexFromID(catid);
    if (DralCategory* category = position >= 0 ? m_categories[position] : nullptr) {
        if (category->progress < opens)
            category->progress = opens;
    }

    auto same = std::find_if(m_unsaved.begin(), m_unsaved.end(),
                             [level](const UnsavedPass& p) { return p.level_id == level->level_id; });
    bool noHint = withoutHint;
    if (same != m_unsaved.end()) {
        noHint = noHint || same->withoutHint;  // an earlier pass not yet stored keeps its mark
        m_unsaved.erase(same);
    }
    m_unsaved.push_back({level->level_id, catid, opens, answer, noHint});
    const bool saved = storeUnsaved();
    if (!saved) {
        engine::log("progress not saved: %d pass(es) kept in memory, written again with the next pass",
                    int(m_unsaved.size()));
    }
    notifyObservers(level, catid, index);
    return saved;
}

// Every pass not yet in the file, oldest first, in one transaction.
bool LevelManager::storeUnsaved()
{
    const bool stored = SqliteDB::sharedDB()->inTransaction([this] {
        for (const UnsavedPass& pass : m_unsaved) {
            if (!storePass(pass))
                return false;
        }
        return true;
    });
    if (stored)
        m_unsaved.clear();
    return stored;
}

bool LevelManager::storePass(const UnsavedPass& pass)
{
    SqliteDB* db = SqliteDB::sharedDB();
    // The level may have been replaced by a reload since; its row is still its id.
    DralLevel* level = getLevelWithID(pass.level_id);
    if (level && !level->saveAnswerToDB(pass.answer))
        return false;
    db->execute(SqliteDB::format(kLevelPassedSql, pass.level_id));
    if (db->lastResult() != 0)
        return false;
    if (pass.withoutHint) {
        // The table may be missing still: a copy that was read-only when it loaded.
        db->execute(LevelSchema::kCreateNoHintTable);
        if (db->lastResult() == 0)
            db->execute(SqliteDB::format(kNoHintPassSql, pass.level_id));
        if (db->lastResult() != 0)
            return false;
    }
    db->execute(SqliteDB::format(kProgressSql, pass.opens, pass.catid));
    return db->lastResult() == 0;
}

void LevelManager::notifyObservers(DralLevel* level, int catid, int index)
{
    engine::log("--- notify observers ---");
    // Walk a copy, and skip an observer that went away during the walk: one that
    // removes itself must neither be called again nor make the walk skip the next one.
    const std::vector<LevelManagerObserver*> observers = m_observers;
    for (LevelManagerObserver* observer : observers) {
        engine::log("do notify");
        if (observer && std::find(m_observers.begin(), m_observers.end(), observer) != m_observers.end()) {
            observer->levelPassed(level, catid, index);
        }
    }
}

void LevelManager::registerObserver(LevelManagerObserver* observer)
{
    m_observers.push_back(observer);
}

void LevelManager::removeObserver(LevelManagerObserver* observer)
{
    m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), observer), m_observers.end());
}

// Every start prints every level; in one write, which costs the start next to nothing
// (a line at a time it was a write each, 460 of them).
void LevelManager::printAllData()
{
    std::vector<std::string> lines;
    size_t levels = 0;
    for (const std::vector<DralLevel*>* list : m_levelLists)
        levels += list ? list->size() : 0;
    lines.reserve(levels + 3);
    lines.emplace_back("************** PRINT ALL DATA **************");
    lines.push_back("cat num:" + std::to_string(m_levelLists.size()));
    char line[96];
    for (size_t i = 0; i < m_levelLists.size(); ++i) {
        if (!m_levelLists[i])
            continue;
        const std::vector<DralLevel*>& list = *m_levelLists[i];
        for (size_t j = 0; j < list.size(); ++j) {
            if (list[j])
                std::snprintf(line, sizeof line, "[level:%d cat:%d seq:%d]", list[j]->level_id, list[j]->catid,
                              list[j]->seq);
            else
                std::snprintf(line, sizeof line, "level %d,%d is null", int(i), int(j));
            lines.emplace_back(line);
        }
    }
    lines.emplace_back("************** END PRINT DATA **************");
    engine::logLines(lines);
}
