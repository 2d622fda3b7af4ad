#pragma once
// A level the game page plays that is no level of a category (the puzzle of the day):
// it lends the page its level record for as long as it lives (the page keeps it
// retained), names it under the figure, records its pass and says what the pass panel
// adds under its title. Such a level has no next level.
#include <string>
#include <vector>

#include "engine/RefCounted.h"
#include "engine/platform/DataSync.h"

struct DralLevel;

class DralPlayedLevel : public engine::RefCounted {
public:
    // Not owned by the page; valid while this object lives.
    virtual DralLevel* level() = 0;
    // The label under the figure, in place of "LEVEL N".
    virtual std::string label() const = 0;
    // Hands the note of the pass to the host first (engine::DataSync::note); `kept` is
    // called once the host holds it, and the page shows the pass only then.
    virtual void keepNote(const std::vector<int>& answer, bool withoutHint, engine::DataSync::NoteKept kept) = 0;
    // Stores the pass; false when the file did not take it.
    virtual bool recordPass(const std::vector<int>& answer, bool withoutHint) = 0;
    // The line under the pass panel's title once the pass is recorded; "" for none.
    virtual std::string passLine() const = 0;
};
