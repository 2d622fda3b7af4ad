/*
 * Runs each test against its own directory under /tmp. SetUp creates it, points the shared
 * FileAccess at its package and data subfolders, and adds a sink that collects log lines in m_log,
 * which logged and loggedContaining search. FileAccess and the log outlive a test, so TearDown
 * resets both; a derived fixture with its own TearDown must call this one too.
 */
#pragma once
// Fixture for the engine's platform-service tests: a fresh temporary folder that is both
// the data folder and the only resource search folder ("package"), and a capture of the
// engine log. Nothing of the game: the engine's tests link only the engine.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/FileAccess.h"
#include "engine/platform/Log.h"

class PlatformFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp overwrites the X's in place, so this must be a writable array and not a pointer
        // to a literal.
        char pattern[] = "/tmp/onestroke-platform-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_root = pattern;
        m_package = m_root + "/package";
        m_data = m_root + "/data/";
        std::filesystem::create_directories(m_package);
        std::filesystem::create_directories(m_data);
        engine::FileDescription files;
        files.searchFolders = {m_package};
        files.dataFolder = m_data;
        engine::FileAccess::shared()->describe(files);
        m_sink = engine::addLogSink([this](const std::string& line) { m_log.push_back(line); });
        engine::setLogToStderr(false);
    }

    void TearDown() override
    {
        // The sink captures this, so it has to go before the fixture is destroyed.
        engine::removeLogSink(m_sink);
        engine::setLogToStderr(true);
        engine::FileAccess::shared()->describe(engine::FileDescription());
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }

    static void writeFile(const std::string& path, const std::string& bytes)
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes;
    }

    // A file that can't be opened reads as an empty string.
    static std::string readFile(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    bool logged(const std::string& line) const
    {
        for (const std::string& l : m_log) {
            if (l == line)
                return true;
        }
        return false;
    }
    bool loggedContaining(const std::string& part) const
    {
        for (const std::string& l : m_log) {
            if (l.find(part) != std::string::npos)
                return true;
        }
        return false;
    }

    // m_data ends in a slash, so file names are appended directly; the other two do not.
    std::string m_root, m_package, m_data;
    std::vector<std::string> m_log;

private:
    int m_sink = -1;
};
