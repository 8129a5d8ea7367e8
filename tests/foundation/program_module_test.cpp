#include "foundation/program_module.h"

#include "foundation/records.h"

#include <gtest/gtest.h>

#include <string>

namespace marvik {
namespace {

// A module that is nowhere is refused with its name, never a crash when its
// part of the program is first wanted; an entry a module lacks likewise.
TEST(ProgramModule, AModuleOrEntryNotFoundIsRefusedByName)
{
    try {
        program_module_entry("libmarvik-nowhere.so", "entry");
        FAIL() << "opened a module that is nowhere";
    } catch (const MyException& e) {
        EXPECT_NE(std::string(e.what()).find("Cannot open libmarvik-nowhere.so beside the program: "),
                  std::string::npos)
            << e.what();
    }
    // The C library is in every process: it has no entry of that name.
    try {
        program_module_entry("libc.so.6", "marvik_no_such_entry");
        FAIL() << "found an entry the module lacks";
    } catch (const MyException& e) {
        EXPECT_NE(std::string(e.what()).find("Cannot use libc.so.6: "), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace marvik
