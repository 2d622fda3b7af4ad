#pragma once
// One category of levels: its key, its display name (UTF-8, at most 35 bytes) and
// how many of its levels are open to the player.

struct DralCategory {
    int catid = 0;
    char catname[36] = {};
    int progress = 0;

    // A name longer than 35 bytes is cut at the last whole UTF-8 character that fits;
    // a null name is the empty name.
    DralCategory(int catid, const char* name, int progress);
};
