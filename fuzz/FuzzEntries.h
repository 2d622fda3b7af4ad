#pragma once
// The entry points of the fuzz targets: one function per parser of outside input, each
// taking the raw bytes of one input the way the game would get them and checking what
// must hold for any input (no crash, no leak, and a written form that reads back to
// itself). The libFuzzer targets call them, and the normal tests replay the seed corpora
// and every saved crash input through the very same functions.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class FuzzEntries {
public:
    using Entry = void (*)(const uint8_t* data, size_t size);
    struct Target {
        const char* name;  // the folder under fuzz/corpus and fuzz/regressions
        Entry entry;
    };
    static const std::vector<Target>& targets();

    // A level JSON text: parsed, bounded, read into a level, written, read again and
    // written again; both written texts are the same.
    static void levelJson(const uint8_t* data, size_t size);
    // An answer JSON text: read into a level's answer; the answer written and read back
    // gives the same ids.
    static void answerJson(const uint8_t* data, size_t size);
    // A settings file: loaded, saved, loaded again and saved again; both saves the same.
    static void settingsFile(const uint8_t* data, size_t size);
    // A particle property list.
    static void particleFile(const uint8_t* data, size_t size);
    // A localization XML file.
    static void localizationXml(const uint8_t* data, size_t size);
    // A script of the hosts.
    static void hostScript(const uint8_t* data, size_t size);
    // The body of the remote ad setting's response.
    static void adSetting(const uint8_t* data, size_t size);

    // Stops the process with a message when a property does not hold, so that libFuzzer
    // keeps the input and the replaying test fails.
    static void require(bool condition, const char* what);
};
