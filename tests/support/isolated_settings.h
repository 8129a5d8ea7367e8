// A machine of the test's own for window tests: the home, user and common
// configuration folders, the program's file and the platform folders all lie
// in a temporary root, so a window reads and writes no real user's settings.
// The suite settings are reset before and after, the working folder is
// restored, and every box goes to the recording prompt service.
#pragma once

#include "foundation/fake_system.h"
#include "foundation/settings.h"
#include "support/recording_prompts.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace marvik::test {

class IsolatedSettingsTest : public ::testing::Test {
protected:
    // `program` names the running program's file (bin/<program> in the root).
    explicit IsolatedSettingsTest(const std::string& program)
        : env_{{"HOME", root_.file("home")},
               {"XDG_CONFIG_HOME", root_.file("user")},
               {"XDG_CONFIG_DIRS", root_.file("common")}},
          cwd_(std::filesystem::current_path())
    {
        sys_.programFile = root_.file("bin/" + program);
        sys_.folders[sfProgramFiles] = root_.file("opt");
        sys_.windowsDir = root_.file("etc");
        reset_suite_settings();
    }
    ~IsolatedSettingsTest() override
    {
        reset_suite_settings();
        std::filesystem::current_path(cwd_);
    }

    // The user's settings file, found first by the settings search.
    void write_user_ini(const std::string& text) const { root_.write("user/MARVIK-NG/marvik-ng.ini", text); }

    TempDir root_;
    EnvGuard env_;
    FakeSystem sys_;
    RecordingPrompts prompts_;
    std::filesystem::path cwd_;
};

}  // namespace marvik::test
