// libFuzzer target: see FuzzEntries::answerJson.
#include "FuzzEntries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEntries::answerJson(data, size);
    return 0;
}
