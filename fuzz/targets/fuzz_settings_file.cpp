// libFuzzer target: see FuzzEntries::settingsFile.
#include "FuzzEntries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEntries::settingsFile(data, size);
    return 0;
}
