// libFuzzer target: see FuzzEntries::hostScript.
#include "FuzzEntries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEntries::hostScript(data, size);
    return 0;
}
