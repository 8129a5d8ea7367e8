// Stand-ins for the machine in tests of the system and settings routines: a
// scriptable platform layer, and a guard that sets environment variables for
// one test and restores them afterwards.
#pragma once

#include "foundation/system.h"

#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace marvik::test {

// A platform layer whose answers the test sets. Anything left unset falls
// through to the real Linux layer, so a fake may replace just one answer.
class FakeSystem : public SystemServices {
public:
    FakeSystem() { set_system_services(this); }
    ~FakeSystem() override { set_system_services(nullptr); }

    std::map<int, std::string> folders;  // special folders by code
    std::set<int> unsetFolders;          // codes the platform cannot name
    int throwAtFolder = -1;              // a code whose question fails
    std::optional<std::string> windowsDir, userName, programFile, driveLetters;
    std::optional<OsVersion> os;
    std::map<std::string, int> driveTypes;  // by root 'D:\'
    std::set<std::string> emptyDrives;      // roots without a disk
    std::set<std::string> existing;         // paths file_exists() confirms
    LocalTime now{2026, 12, 12, 10, 30, 15};

    struct Start {
        std::vector<std::string> argv;
        ShowMode show;
        bool newGroup;
        bool wait;
    };
    std::vector<Start> starts;  // every start_process call
    bool startFails = false;

    std::string special_folder(int code) override
    {
        if (code == throwAtFolder) throw std::runtime_error("folder lookup failed");
        if (unsetFolders.count(code)) return {};
        auto it = folders.find(code);
        return it != folders.end() ? it->second : SystemServices::special_folder(code);
    }
    std::string windows_dir() override { return windowsDir ? *windowsDir : SystemServices::windows_dir(); }
    std::string user_name() override { return userName ? *userName : SystemServices::user_name(); }
    LocalTime local_time() override { return now; }
    std::string program_file() override { return programFile ? *programFile : SystemServices::program_file(); }
    OsVersion os_version() override { return os ? *os : SystemServices::os_version(); }
    std::string drive_letters() override { return driveLetters ? *driveLetters : SystemServices::drive_letters(); }
    int drive_type(const std::string& root) override
    {
        auto it = driveTypes.find(root);
        return it != driveTypes.end() ? it->second : 1;
    }
    bool drive_has_disk(const std::string& root) override { return !emptyDrives.count(root); }
    bool file_exists(const std::string& path) override
    {
        return existing.count(path) || SystemServices::file_exists(path);
    }
    bool start_process(const std::vector<std::string>& argv, ShowMode show, bool newGroup, bool wait,
                       std::int64_t& pid) override
    {
        starts.push_back(Start{argv, show, newGroup, wait});
        pid = startFails ? 0 : 4242;
        return !startFails;
    }
};

// Sets (value given) or unsets (std::nullopt) environment variables for the
// guard's lifetime.
class EnvGuard {
public:
    EnvGuard(std::initializer_list<std::pair<std::string, std::optional<std::string>>> vars)
    {
        for (const auto& [name, value] : vars) {
            const char* old = std::getenv(name.c_str());
            saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
            if (value) ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }
    ~EnvGuard()
    {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second) ::setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                ::unsetenv(it->first.c_str());
        }
    }
    EnvGuard(const EnvGuard&) = delete;
    EnvGuard& operator=(const EnvGuard&) = delete;

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

}  // namespace marvik::test
