// The machine a Rastova test runs on: a temporary root with the user's
// folders inside it, a platform layer that records program starts, the
// recording prompts, and the current folder put back afterwards (the
// program's start-up moves it to the WORK folder).
#pragma once

#include "foundation/fake_system.h"
#include "foundation/settings.h"
#include "support/recording_prompts.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace marvik::rastova::test {

class RastovaEnv : public ::testing::Test {
protected:
    RastovaEnv()
        : env_{{"HOME", root_.file("home")},
               {"XDG_CONFIG_HOME", root_.file("user")},
               {"XDG_CONFIG_DIRS", root_.file("common")}},
          cwd_(std::filesystem::current_path())
    {
        sys_.programFile = root_.file("bin/Rastova");
        sys_.folders[sfProgramFiles] = root_.file("opt");
        sys_.windowsDir = root_.file("etc");
        reset_suite_settings();
        std::filesystem::create_directories(root_.path() / "data");
    }
    ~RastovaEnv() override
    {
        reset_suite_settings();
        std::filesystem::current_path(cwd_);
    }
    // A file in the data folder.
    std::string data(const std::string& name) const { return root_.file("data/" + name); }
    std::string write(const std::string& name, const std::string& bytes) { return root_.write("data/" + name, bytes); }

    marvik::test::TempDir root_;
    marvik::test::EnvGuard env_;
    marvik::test::FakeSystem sys_;
    marvik::test::RecordingPrompts prompts_;
    std::filesystem::path cwd_;
};

}  // namespace marvik::rastova::test
