#pragma once
// SQL for small level databases: the three menu categories (1, 2, 4), each with a
// chosen number of levels and progress. Every level is the same two dots and one
// line, which is all the selection pages need.
#include <string>

#include "data/LevelSchema.h"

struct CategoryFill {
    int catid;
    int levels;
    int progress;
};

inline std::string levelPackSql(const CategoryFill& a, const CategoryFill& b = {2, 3, 1},
                                const CategoryFill& c = {4, 3, 1})
{
    std::string sql = LevelSchema::createAll();
    const char* data =
        "{\"dotmap\":[{\"id\":0,\"x\":120,\"y\":300},{\"id\":1,\"x\":520,\"y\":300}],"
        "\"linemap\":[{\"d1\":0,\"d2\":1,\"dash\":false,\"dir\":false,\"id\":0}],"
        "\"max_dot_index\":2,\"max_line_index\":1}";
    int firstId = 1;
    for (const CategoryFill& f : {a, b, c}) {
        sql += "insert into dralcat values(" + std::to_string(f.catid) + ",'cat" + std::to_string(f.catid) + "'," +
               std::to_string(f.progress) + ");";
        if (f.levels > 0) {
            // Level ids run on across categories; seq follows the id.
            sql += "with recursive n(i) as (select " + std::to_string(firstId) +
                   " union all select i + 1 from n where i < " + std::to_string(firstId + f.levels - 1) +
                   ") insert into drallevel(level_id, catid, data, seq) select i, " + std::to_string(f.catid) + ", '" +
                   data + "', i from n;";
        }
        firstId += f.levels;
    }
    return sql;
}
