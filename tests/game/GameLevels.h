#pragma once
// Small level databases for the gameplay tests: exactly the categories and levels a
// test needs, written with the game's own schema, and a way to read single values
// back out of the data folder's copy.
#include <sqlite3.h>

#include <sstream>
#include <string>
#include <vector>

#include "data/LevelSchema.h"

namespace gamelevels {

struct Dot {
    int id;
    int x, y;
};
struct Line {
    int id, d1, d2;
    bool dir = false;   // one-way, from d1 to d2
    bool dash = false;  // traced twice
};
struct Level {
    int levelId;
    int catid;
    int seq;
    std::vector<Dot> dots;
    std::vector<Line> lines;
};
struct Category {
    int catid;
    std::string name;
    int progress;
};

inline std::string levelJson(const Level& level)
{
    std::ostringstream out;
    int maxDot = 0, maxLine = 0;
    out << "{\"dotmap\":";
    if (level.dots.empty())
        out << "null";
    else {
        out << "[";
        for (size_t i = 0; i < level.dots.size(); ++i) {
            const Dot& d = level.dots[i];
            out << (i ? "," : "") << "{\"id\":" << d.id << ",\"x\":" << d.x << ",\"y\":" << d.y << "}";
            maxDot = std::max(maxDot, d.id + 1);
        }
        out << "]";
    }
    out << ",\"linemap\":";
    if (level.lines.empty())
        out << "null";
    else {
        out << "[";
        for (size_t i = 0; i < level.lines.size(); ++i) {
            const Line& l = level.lines[i];
            out << (i ? "," : "") << "{\"d1\":" << l.d1 << ",\"d2\":" << l.d2
                << ",\"dash\":" << (l.dash ? "true" : "false") << ",\"dir\":" << (l.dir ? "true" : "false")
                << ",\"id\":" << l.id << "}";
            maxLine = std::max(maxLine, l.id + 1);
        }
        out << "]";
    }
    out << ",\"max_dot_index\":" << maxDot << ",\"max_line_index\":" << maxLine << "}\n";
    return out.str();
}

inline std::string databaseSql(const std::vector<Category>& categories, const std::vector<Level>& levels)
{
    std::ostringstream sql;
    sql << LevelSchema::createAll() << "\n";
    for (const Category& c : categories) {
        sql << "insert into dralcat(catid,catname,progress) values(" << c.catid << ",'" << c.name << "'," << c.progress
            << ");\n";
    }
    for (const Level& l : levels) {
        sql << "insert into drallevel(level_id,catid,data,seq) values(" << l.levelId << "," << l.catid << ",'"
            << levelJson(l) << "'," << l.seq << ");\n";
    }
    return sql.str();
}

// First column of the first row, "<null>" for SQL NULL, "<none>" when no row.
inline std::string queryValue(const std::string& dbPath, const std::string& sql)
{
    sqlite3* db = nullptr;
    std::string value = "<none>";
    if (sqlite3_open(dbPath.c_str(), &db) == SQLITE_OK) {
        sqlite3_exec(
            db, sql.c_str(),
            [](void* out, int, char** values, char**) {
                *static_cast<std::string*>(out) = values[0] ? values[0] : "<null>";
                return 1;
            },
            &value, nullptr);
    }
    sqlite3_close(db);
    return value;
}

}  // namespace gamelevels
