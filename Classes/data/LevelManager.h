#pragma once
// Owner of all level data in memory: every category and, per category, its levels in
// ascending seq, read from the level database at start. Answers lookups by level id
// and by (category id, index), records passed levels and raised progress, and tells
// its observers. Records are never destroyed: a reload builds new ones and keeps the
// old ones alive for pages that still hold them.
#include <vector>

#include "data/DralCategory.h"
#include "data/DralLevel.h"
#include "data/LevelManagerObserver.h"

class LevelManager {
public:
    static LevelManager* sharedManager();
    // Tests only: the next sharedManager() is a new, empty manager. The old one and its
    // records stay alive, since pages of the test may still point into them.
    static void resetSharedForTesting();
    // Benchmarks only: deletes the shared manager with every record it has made, so a
    // loop of loads does not pile them up. Nothing may point into them any more.
    static void destroySharedForTesting();

    void initial();
    void updateAllData();
    void loadCategoryList();
    void loadLevelList();
    void loadLevelMap() { loadLevelList(); }

    void addCategory(int catid, const char* name, int progress);
    int getCategoryIndexFromID(int catid);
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
    bool recordPass(int catid, int index, const std::vector<int>& answer);
    // True while some pass is only in memory.
    bool hasUnsavedProgress() const { return !m_unsaved.empty(); }

    void registerObserver(LevelManagerObserver* observer);
    void removeObserver(LevelManagerObserver* observer);

    void printAllData();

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
        std::vector<int> answer;  // empty: no stroke to store
    };
    bool storeUnsaved();
    bool storePass(const UnsavedPass& pass);
    void notifyObservers(DralLevel* level, int catid, int index);
    void logWhatWasLoaded();

    LevelManager() = default;
    ~LevelManager();
    // Records of earlier loads, kept so that references into them stay valid.
    std::vector<DralCategory*> m_oldCategories;
    std::vector<std::vector<DralLevel*>*> m_oldLevelLists;
    // Levels that joined no list (no such category), kept for the same reason.
    std::vector<DralLevel*> m_unlisted;
    std::vector<UnsavedPass> m_unsaved;  // in pass order, one entry a level
};
