#pragma once
// A shared library opened for its plug-in entry. Two forms exist, chosen by the build:
// PluginLibrary.cpp opens libraries with dlopen; PluginLibraryUnavailable.cpp is for
// builds that cannot load code at run time and refuses every open.
#include <memory>
#include <string>

namespace engine {

class PluginLibrary {
public:
    // False in builds that cannot load libraries at all.
    static bool isAvailable();
    // The opened library, or null with the reason in error.
    static std::unique_ptr<PluginLibrary> open(const std::string& path, std::string& error);
    // Closes the library; trivial only in the form that never opens one.
    ~PluginLibrary();  // NOLINT(performance-trivially-destructible)
    PluginLibrary(const PluginLibrary&) = delete;
    PluginLibrary& operator=(const PluginLibrary&) = delete;

    void* symbol(const char* name) const;

private:
    explicit PluginLibrary(void* handle) : m_handle(handle) {}
    void* m_handle;
};

}  // namespace engine
