#include "data/DralCategory.h"

#include <cstring>

DralCategory::DralCategory(int id, const char* name, int count) : catid(id), progress(count)
{
    if (!name)
        return;
    size_t length = std::strlen(name);
    const size_t room = sizeof(catname) - 1;
    if (length > room) {
        length = room;
        // Step back over continuation bytes (10xxxxxx) so no character is split.
        while (length > 0 && (static_cast<unsigned char>(name[length]) & 0xC0) == 0x80)
            --length;
    }
    std::memcpy(catname, name, length);
    catname[length] = '\0';
}
