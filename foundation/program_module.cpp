/*
 * Finds a module, loading it if the process does not hold it yet, and looks up one symbol in it,
 * raising MyException when either step fails.
 */
#include "foundation/program_module.h"

#include "foundation/records.h"
#include "foundation/system.h"

#include <dlfcn.h>

namespace marvik {

namespace {

std::string last_dl_error()
{
    const char* e = dlerror();
    return e ? e : "unknown error";
}

}  // namespace

void* program_module_entry(const std::string& fileName, const char* entry)
{
    void* module = dlopen(fileName.c_str(), RTLD_NOW | RTLD_NOLOAD);
    std::string why;
    if (!module) {
        module = dlopen((get_program_dir() + fileName).c_str(), RTLD_NOW);
        if (!module) {
            // Taken before the next dlopen, which would replace the error text, so the message
            // gives the reason for the program folder.
            why = last_dl_error();
            module = dlopen(fileName.c_str(), RTLD_NOW);
        }
    }
    if (!module) throw MyException("Cannot open " + fileName + " beside the program: " + why);
    void* address = dlsym(module, entry);
    if (!address) throw MyException("Cannot use " + fileName + ": " + last_dl_error());
    return address;
}

}  // namespace marvik
