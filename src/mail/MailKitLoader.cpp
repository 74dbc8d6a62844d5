// Finds and loads the mail module the first time it is needed.

#include <dlfcn.h>

#include <cstdio>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <vector>

#include "mail/MailKit.h"

// Where an install keeps the module, from the executable's folder.
#ifndef VORTLE_MAILKIT_FROM_BIN
#define VORTLE_MAILKIT_FROM_BIN "../lib/vortle/modules"
#endif

namespace mail {

namespace {

namespace fs = std::filesystem;

constexpr char kModuleName[] = "libvortle_mailkit.so";

// When the link to the running executable cannot be read, the list is empty and Load reports the
// module as "not found".
std::vector<fs::path> ModuleCandidates() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec)
        return {};
    return MailKitCandidates(exe.parent_path());
}

// Takes the first candidate that loads and matches; a bad one is passed over for the next. Only
// the last reason is kept for the printed line.
const MailKit* Load() {
    std::string why = "not found";
    for (const fs::path& candidate : ModuleCandidates()) {
        std::error_code ec;
        if (!fs::is_regular_file(candidate, ec))
            continue;
        // RTLD_NOW resolves the module's functions at once, so a missing library or symbol fails
        // here, where the next candidate can be tried, and not in the middle of a send.
        void* module = ::dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            const char* error = ::dlerror();
            why = error ? error : "cannot be loaded";
            continue;
        }
        using Entry = const MailKit* (*)();
        const auto entry = reinterpret_cast<Entry>(::dlsym(module, kMailKitEntry));
        const MailKit* kit = entry ? entry() : nullptr;
        // The abi number is compared before any function pointer is used, since a module with
        // another layout could hold something else there.
        if (kit && kit->abi == kMailKitAbi)
            return kit;  // stays loaded for the rest of the run
        why = candidate.string() + " is of another build";
        ::dlclose(module);
    }
    std::fprintf(stderr, "vortle: no mail can be sent: the mail module %s: %s\n", kModuleName,
                 why.c_str());
    return nullptr;
}

}  // namespace

std::vector<fs::path> MailKitCandidates(const fs::path& exeDir) {
    // For an executable in /usr/bin and the default folder, the second path becomes
    // /usr/lib/vortle/modules/libvortle_mailkit.so.
    return {exeDir / kModuleName,
            (exeDir / VORTLE_MAILKIT_FROM_BIN / kModuleName).lexically_normal()};
}

const MailKit* LoadMailKit() {
    static std::once_flag once;
    static const MailKit* kit = nullptr;
    // A failed load is remembered too: later calls return nullptr without searching or printing
    // again. Callers on several threads wait for the first one to finish.
    std::call_once(once, [] { kit = Load(); });
    return kit;
}

}  // namespace mail
