// libFuzzer target: see FuzzEntries::localizationXml.
#include "FuzzEntries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEntries::localizationXml(data, size);
    return 0;
}
