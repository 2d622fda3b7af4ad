#pragma once
// A pass written as one line of text, for hosts that keep notes beside a data folder that
// is copied out later (see engine::DataSync): "pass CATID LEVEL_ID DOT,DOT,...", followed
// by " nohint" for a pass without a hint, so the star comes back with the tick. Replaying
// a note records the same pass again through LevelManager::recordPass, which never lowers
// what is stored, so a note replayed twice, or one whose pass did reach the file, changes
// nothing more. A note without the mark (older ones have none) is a pass with a hint.
#include <string>
#include <vector>

#include "engine/platform/DataSync.h"

class PassNote {
public:
    static std::string text(int catid, int levelId, const std::vector<int>& answer, bool withoutHint = false);
    // Hands the note of this pass to the host, before the pass is written; `kept` is
    // called once the host holds it safe (engine::DataSync::note), perhaps later.
    static void keep(int catid, int levelId, const std::vector<int>& answer, bool withoutHint,
                     engine::DataSync::NoteKept kept = nullptr);
    // Records the pass a note describes; false (with a log line) for text that is no pass
    // note or names a level the player's copy does not hold.
    static bool replay(const std::string& note);
};
