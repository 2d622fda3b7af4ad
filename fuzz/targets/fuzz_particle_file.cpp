// libFuzzer target: see FuzzEntries::particleFile.
#include "FuzzEntries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEntries::particleFile(data, size);
    return 0;
}
