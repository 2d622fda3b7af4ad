#pragma once
// One level: its row keys and the figure, as maps from id to dot and line records.
// The maps refer to records they do not own; removing or replacing a record only
// detaches it, so views that still hold it stay valid. The level remembers what it
// detached, so that the owner of its records (the level manager, for every level it
// read or made) can free them all with deleteFigure. The level writes itself back to
// its row in the level database.
#include <json/value.h>

#include <map>
#include <string>
#include <vector>

#include "data/DralDot.h"
#include "data/DralLevelText.h"
#include "data/DralLine.h"
#include "rules/LevelFigure.h"

struct DralLevel {
    int level_id = 0;
    int catid = 0;
    int seq = 0;
    int passed = 0;
    int nohint = 0;  // 1 once passed without a hint (the player's copy, table dralnohint)
    int max_dot_index = 0;
    std::map<int, DralDot*> dotmap;
    int max_line_index = 0;
    std::map<int, DralLine*> linemap;
    std::vector<int> answer;
    // Records taken out of the maps (delDot, delLine, or replaced under their id), in
    // the order they left; a record put back later may be in a map as well.
    std::vector<DralDot*> detachedDots;
    std::vector<DralLine*> detachedLines;
    // Set by the loader when the stored figure was refused (no text, a text that does
    // not parse, over the size bound, dots or lines of a kind that holds none, a line no
    // stroke can trace): the maps are empty although the row is not, so the level can be
    // neither passed nor written over.
    bool figureRefused = false;

    DralLevel() = default;

    void addDot(DralDot* dot);
    void addLine(DralLine* line);
    void delDot(DralDot* dot);
    void delLine(DralLine* line);

    // The level JSON: dots and lines in id order, the two next-id counters; compact,
    // keys sorted, one line feed at the end.
    std::string jsonString();
    // Adds the dots, lines and counters of a parsed level JSON document.
    void updateLevelData(const Json::Value& root);
    // The same from a text read by the quick reader (DralLevelText), with the same result.
    void updateLevelData(const DralLevelText::Figure& figure);
    // The figure as the rules see it, in level coordinates.
    LevelFigure figure() const;

    // Geometry and category into the level's row; false when the file refused it.
    bool saveToDB();
    // The stroke (dot ids in order) into the level's answer column; nothing for none.
    // False when the statement failed (it is logged either way).
    bool saveAnswerToDB(const std::vector<int>& ids);
    // Appends the dot ids of a parsed answer JSON document to answer.
    void updateLevelAnswer(const Json::Value& root);

    void printAll();

    // Frees every dot and line record in the maps or detached, and empties them. Only
    // for the owner of the records, once nothing shows them any more.
    void deleteFigure();

    // The answer JSON of a stroke: [{"id":n},...] in the compact form.
    static std::string answerJson(const std::vector<int>& ids);
};
