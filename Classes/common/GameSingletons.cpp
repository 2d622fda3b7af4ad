#include "common/GameSingletons.h"

#include <algorithm>
#include <vector>

#include "data/LevelManager.h"
#include "data/SqliteDB.h"

namespace {

std::vector<GameSingletons::Reset>& resets()
{
    static std::vector<GameSingletons::Reset> list;
    return list;
}

}  // namespace

void GameSingletons::add(Reset reset)
{
    std::vector<Reset>& list = resets();
    if (reset && std::find(list.begin(), list.end(), reset) == list.end())
        list.push_back(reset);
}

void GameSingletons::resetForTesting()
{
    // Taken first: a reset may make another singleton, which registers anew.
    std::vector<Reset> list;
    list.swap(resets());
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        (*it)();
    // The level data knows nothing of this registry; it goes last, as it was made first:
    // the manager before the database it was read from.
    LevelManager::resetSharedForTesting();
    SqliteDB::resetSharedForTesting();
}
