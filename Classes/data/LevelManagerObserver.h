#pragma once
// Told when the player passes a level, so an open level page can unlock the next one.
struct DralLevel;

class LevelManagerObserver {
public:
    virtual ~LevelManagerObserver() = default;
    virtual void levelPassed(DralLevel* level, int catid, int index) = 0;
};
