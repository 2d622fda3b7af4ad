// libFuzzer target: see FuzzEntries::adSetting.
#include "FuzzEntries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEntries::adSetting(data, size);
    return 0;
}
