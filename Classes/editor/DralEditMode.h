#pragma once
// The tools of the edit page. There is no tool 6.
enum DralEditMode {
    kDralEditModeAddDot = 1,
    kDralEditModeDelDot = 2,
    kDralEditModeMoveDot = 3,
    kDralEditModeAddLine = 4,
    kDralEditModeDelLine = 5,
    kDralEditModeSelectAll = 7,
    kDralEditModeOneWay = 8,  // a tap on a line makes it one-way, turns it, makes it two-way
    kDralEditModeTwice = 9,   // a tap on a line makes it traced twice, the next once again
};
