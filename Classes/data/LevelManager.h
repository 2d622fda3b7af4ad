#pragma once
// Owner of all level data in memory: every category and, per category, its levels in
// ascending seq, read from the level database at start. Answers lookups by level id
// and by (category id, index), records passed levels and raised progress, and tells
// its observers. The manager owns every record it makes (categories, level lists,
// levels with their dots and lines) and frees them when it goes: a reload builds new
// ones and keeps the old ones alive for pages that still hold them.
#include <memory>
#include <vector>

#include "data/DralCategory.h"
#include "data/DralLevel.h"
#include "data/LevelManagerObserver.h"

class LevelManager {
public:
    static LevelManager* sharedManager();
    // Tests and benchmarks only: deletes the shared manager with every record it has
    // made; the next sharedManager() is a new, empty one. Nothing may point into the
    // old records any more.
    static void resetSharedForTesting();

    void initial();
    void updateAllData();
    void loadCategoryList();
    void loadLevelList();
    void loadLevelMap() { loadLevelList(); }

    void addCategory(int catid, const char* name, int progress);
    int getCategoryIndexFromID(int catid);
    // The manager owns the level from then on (a heap object), listed or not.
    void addLevel(DralLevel* level);

    std::vector<DralLevel*>* getLevelListForCategory(int catid);
    DralLevel* getLevelWithIndex(int catid, int index);
    DralLevel* getLevelWithID(int level_id);
    bool hasNextLevel(int catid, int index);

    int createNewLevel();
    int getMaxLevelID();
    void setCurrentCategory(int catid) { m_currentCategory = catid; }
    void updateLevelSeq(int level_id, int seq);
    // Records a pass without a stroke; see recordPass. False when it could not be stored.
    bool setLevelPassed(int catid, int index);
    // Records that the level at (catid, index) was passed with the given stroke: the
    // answer, the passed flag and the raised progress go to the file in one transaction,
    // so after any interruption the file holds all of them or none. Memory is raised
    // even when the file refuses the write (the player did pass); the pass is then kept
    // and written again with the next pass, and the result is false so the caller can
    // say that progress was not saved. Observers are told in both cases.
    // `withoutHint`: no hint was shown while it was solved; the level keeps that mark
    // (in memory and in the file) from then on, whatever later passes bring.
    bool recordPass(int catid, int index, const std::vector<int>& answer, bool withoutHint = false);
    // True while some pass is only in memory.
    bool hasUnsavedProgress() const { return !m_unsaved.empty(); }
    // Tries the passes only in memory again; true when none is left.
    bool saveUnsaved() { return m_unsaved.empty() || storeUnsaved(); }

    void registerObserver(LevelManagerObserver* observer);
    void removeObserver(LevelManagerObserver* observer);

    void printAllData();

    // Row callbacks of the queries above; context is the manager the rows are for (a
    // null context stops the query).
    static int categoryListResponsed(void* context, int columns, char** values, char** names);
    static int levelResponsed(void* context, int columns, char** values, char** names);
    static int maxLevelIDResponsed(void* context, int columns, char** values, char** names);

    std::vector<DralCategory*> m_categories;
    std::vector<std::vector<DralLevel*>*> m_levelLists;
    int m_maxLevelID = 0;
    int m_currentCategory = 0;
    std::vector<LevelManagerObserver*> m_observers;

private:
    // A pass whose statements the file has not taken yet.
    struct UnsavedPass {
        int level_id;
        int catid;
        int opens;                // the progress this pass gives its category
        std::vector<int> answer;  // empty: no stroke to store
        bool withoutHint = false;
    };
    void loadNoHintMarks();
    static int noHintResponsed(void* context, int columns, char** values, char** names);
    bool storeUnsaved();
    bool storePass(const UnsavedPass& pass);
    void notifyObservers(DralLevel* level, int catid, int index);
    void logWhatWasLoaded();

    LevelManager() = default;
    ~LevelManager();
    LevelManager(const LevelManager&) = delete;
    LevelManager& operator=(const LevelManager&) = delete;

    // Every record made or given to the manager, of this load and of earlier ones (so
    // references into those stay valid), and levels that joined no list.
    std::vector<std::unique_ptr<DralCategory>> m_ownedCategories;
    std::vector<std::unique_ptr<std::vector<DralLevel*>>> m_ownedLists;
    std::vector<std::unique_ptr<DralLevel>> m_ownedLevels;
    std::vector<UnsavedPass> m_unsaved;  // in pass order, one entry a level
};
