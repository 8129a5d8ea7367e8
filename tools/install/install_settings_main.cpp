// marvik-install-settings FOLDER: writes FOLDER/marvik-ng.ini for an
// installation whose programs lie in FOLDER, or adds to an existing one the
// keys it lacks (values there stay as they are).
#include "foundation/install_settings.h"
#include "foundation/settings.h"

#include <filesystem>
#include <iostream>

int main(int argc, char** argv)
{
    using namespace marvik;
    if (argc != 2) {
        std::cerr << "usage: marvik-install-settings FOLDER\n";
        return 2;
    }
    std::error_code ec;
    const std::string folder = std::filesystem::absolute(argv[1], ec).lexically_normal().string();
    const std::string path = with_trailing_delim(folder) + suiteIniName;
    std::string error;
    bool changed = false;
    if (!install_settings_file(path, installation_settings(folder), error, &changed)) {
        std::cerr << "marvik-install-settings: " << error << '\n';
        return 1;
    }
    if (changed) std::cout << "Settings written: " << path << '\n';
    return 0;
}
