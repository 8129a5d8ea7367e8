// Parts of a program that bring large libraries of their own (Qt Charts and
// its OpenGL libraries, Qt Network and Kerberos) are modules beside the
// program, opened when first wanted: the program starts without loading and
// binding those libraries before its window is painted.
#pragma once

#include <string>

namespace marvik {

// The address of `entry` in the module `fileName`: the module already in the
// process (a test links it), else the one beside the program, else the one
// the dynamic linker finds on its own path. Throws MyException naming the
// module and why it could not be opened.
void* program_module_entry(const std::string& fileName, const char* entry);

}  // namespace marvik
