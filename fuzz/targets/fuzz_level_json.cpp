// libFuzzer target: see FuzzEntries::levelJson.
#include "FuzzEntries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEntries::levelJson(data, size);
    return 0;
}
