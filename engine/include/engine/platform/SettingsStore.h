#pragma once
// Player settings: strings and integers by key, kept in one file in the writable
// folder ("settings.json"; the file of an earlier release is taken over at the first
// load when it is the only one, and left unread, with a log line, beside ours). Writes are atomic (temp file, fsync,
// rename). A truncated or garbled file gives an empty store and a log line, never a crash.
#include <map>
#include <string>

namespace engine {

class SettingsStore {
public:
    static SettingsStore* shared();
    // Drops the loaded values so the next access reads the file again (tests, and a
    // changed data folder).
    static void reset();

    std::string getTextSetting(const std::string& key, const std::string& defaultValue = "");
    void setTextSetting(const std::string& key, const std::string& value);
    int getNumberSetting(const std::string& key, int defaultValue = 0);
    void setNumberSetting(const std::string& key, int value);
    // Writes the store to its file; false (and a log line) if that failed. When the
    // file is there and holds these very values (nothing was set, or only set back,
    // since it was read or last written), it is left as it is.
    bool flush();

    std::string filePath() const;
    // The store from the text of a settings file (source names it in the log line when
    // it is unreadable: then false and an empty store), and the text flush() writes.
    bool loadText(const std::string& text, const std::string& source);
    std::string text() const;

private:
    SettingsStore();
    static SettingsStore* instance();
    void load();
    void takeOverEarlierFile(const std::string& path);
    bool m_loaded = false;
    std::map<std::string, std::string> m_strings;
    std::map<std::string, int> m_integers;
    std::string m_fileHolds;  // text() of what the file holds, as last read or written; "" unknown
};

}  // namespace engine
