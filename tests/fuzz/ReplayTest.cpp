// Every seed and every saved crash input of the fuzz targets, replayed through the
// targets' own entry points (no fuzzing here): each must run to its end with every
// property holding. A broken property stops the process with its message.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "FuzzEntries.h"

namespace fs = std::filesystem;

namespace {

struct Input {
    std::string target;
    fs::path path;
};

std::vector<Input> allInputs()
{
    std::vector<Input> inputs;
    for (const char* kind : {"corpus", "regressions"}) {
        const fs::path root = fs::path(ONESTROKE_SOURCE_DIR) / "fuzz" / kind;
        for (const FuzzEntries::Target& target : FuzzEntries::targets()) {
            std::error_code error;
            for (const auto& entry : fs::directory_iterator(root / target.name, error)) {
                if (entry.is_regular_file())
                    inputs.push_back({target.name, entry.path()});
            }
        }
    }
    std::sort(inputs.begin(), inputs.end(), [](const Input& a, const Input& b) { return a.path < b.path; });
    return inputs;
}

std::string testName(const ::testing::TestParamInfo<Input>& info)
{
    std::string name = info.param.path.parent_path().parent_path().filename().string() + "_" + info.param.target + "_" +
                       info.param.path.filename().string();
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

class FuzzReplay : public ::testing::TestWithParam<Input> {};

TEST_P(FuzzReplay, RunsToItsEndWithEveryPropertyHolding)
{
    const Input& input = GetParam();
    std::ifstream in(input.path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string bytes = buffer.str();
    for (const FuzzEntries::Target& target : FuzzEntries::targets()) {
        if (input.target == target.name)
            target.entry(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    }
    SUCCEED() << input.path;
}

INSTANTIATE_TEST_SUITE_P(Inputs, FuzzReplay, ::testing::ValuesIn(allInputs()), testName);

// Each target has a seed corpus, and no input folder names a target that does not exist.
TEST(FuzzFolders, EveryTargetHasSeedsAndEveryFolderATarget)
{
    std::vector<std::string> names;
    for (const FuzzEntries::Target& target : FuzzEntries::targets()) {
        names.push_back(target.name);
        const fs::path seeds = fs::path(ONESTROKE_SOURCE_DIR) / "fuzz" / "corpus" / target.name;
        EXPECT_FALSE(fs::is_empty(seeds)) << seeds;
        EXPECT_TRUE(fs::exists(fs::path(ONESTROKE_SOURCE_DIR) / "fuzz" / "targets" /
                               ("fuzz_" + std::string(target.name) + ".cpp")))
            << target.name;
    }
    for (const char* kind : {"corpus", "regressions"}) {
        for (const auto& entry : fs::directory_iterator(fs::path(ONESTROKE_SOURCE_DIR) / "fuzz" / kind)) {
            if (entry.is_directory()) {
                EXPECT_NE(std::find(names.begin(), names.end(), entry.path().filename().string()), names.end())
                    << entry.path();
            }
        }
    }
}

}  // namespace
