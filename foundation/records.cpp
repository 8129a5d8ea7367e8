#include "foundation/records.h"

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

}  // namespace marvik
