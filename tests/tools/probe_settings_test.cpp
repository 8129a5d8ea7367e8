/*
 * Runs a copy of the probe with its home and XDG folders inside a temporary directory, then checks
 * which settings file ini-find names, whether it reports creating one, and how it fails.
 */
#include "probe_run.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace marvik::test {

// These runs need a machine without a settings file: a copy of the probe
// away from the installation's.
TEST(ProbeIniFind, PreparesTheUserFileWhenNoneIsFoundAndFindsItOnceItHasAVersion)
{
    TempDir dir;
    const std::string probe = probe_copy_in(dir.file("bin"));
    const std::vector<std::string> env{"HOME=" + dir.file("home"), "XDG_CONFIG_HOME=" + dir.file("user"),
                                       "XDG_CONFIG_DIRS=" + dir.file("common")};
    auto r = run_probe({"ini-find"}, env, {}, probe);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "ini=" + dir.file("user/MARVIK-NG/marvik-ng.ini") + "\ncreated=1\n");
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("user/MARVIK-NG")));

    // The user folder from the first run still exists, so the second run also shows that it does
    // not hide a common file with a VERSION.
    dir.write("common/MARVIK-NG/marvik-ng.ini", "[General]\r\nVERSION=5.0\r\n");
    r = run_probe({"ini-find"}, env, {}, probe);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.value("ini"), dir.file("common/MARVIK-NG/marvik-ng.ini"));
    EXPECT_EQ(r.value("created"), "0");
    // The text written above has no DATETIME, so ini-find itself must have added it.
    EXPECT_NE(dir.read("common/MARVIK-NG/marvik-ng.ini").find("DATETIME="), std::string::npos);
}

TEST(ProbeIniFind, RefusesWhenTheUserFolderCannotBeMade)
{
    TempDir dir;
    // A regular file in the folder's place makes creating MARVIK-NG beneath it fail, even for
    // root.
    dir.write("user", "a file, not a folder");
    auto r = run_probe({"ini-find"},
                       {"HOME=" + dir.file("home"), "XDG_CONFIG_HOME=" + dir.file("user"),
                        "XDG_CONFIG_DIRS=" + dir.file("common")},
                       {}, probe_copy_in(dir.file("bin")));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Unable to create folder: " + dir.file("user/MARVIK-NG/")), std::string::npos);
}

}  // namespace marvik::test
