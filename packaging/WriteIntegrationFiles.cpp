// Writes the desktop entry and the shared-mime-info package that an install
// puts under share/: the same texts the game writes for one user when it runs
// from its build folder, with an Exec line that finds the game on PATH.
//
// Usage: vortle_write_integration_files <output folder>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/posix/XdgDesktop.h"

namespace {

bool Write(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) {
        std::fprintf(stderr, "vortle_write_integration_files: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const bool ok = Write(dir / "vortle.desktop", plat::DesktopEntryText("vortle")) &&
                    Write(dir / "vortle.xml", plat::MimePackageText());
    return ok ? 0 : 1;
}
