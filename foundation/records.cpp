/*
 * Keeps the running program's file name and chooses the text a user sees for an exception.
 */
#include "foundation/records.h"

#include <new>

namespace marvik {

namespace {
std::string& program_file_slot()
{
    static std::string path;
    return path;
}
}  // namespace

const std::string& running_program_file() { return program_file_slot(); }
void set_running_program_file(const std::string& path) { program_file_slot() = path; }

std::string message_of(const std::exception& e)
{
    // length_error is a logic_error, so without this test it would be reported as an internal
    // fault.
    if (dynamic_cast<const std::bad_alloc*>(&e) || dynamic_cast<const std::length_error*>(&e))
        return "Sorry, there is not enough memory for this command.";
    if (dynamic_cast<const std::runtime_error*>(&e)) return e.what();
    return "ERROR: an internal fault stopped this command.";
}

}  // namespace marvik
