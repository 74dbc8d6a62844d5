// Finds and loads the mail module the first time it is needed.

#include <cstdio>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <vector>

#include "mail/MailKit.h"
#include "platform/Paths.h"
#include "platform/System.h"

// Where an install keeps the module, from the executable's folder.
#ifndef VORTLE_MAILKIT_FROM_BIN
#define VORTLE_MAILKIT_FROM_BIN "../lib/vortle/modules"
#endif

namespace mail {

namespace {

namespace fs = std::filesystem;

constexpr char kModuleName[] = "libvortle_mailkit.so";

std::vector<fs::path> ModuleCandidates() {
    const fs::path exe = plat::TheSystem().ExecutableFile();
    if (exe.empty())
        return {};
    return MailKitCandidates(exe.parent_path());
}

const MailKit* Load() {
    plat::System& system = plat::TheSystem();
    std::string why = "not found";
    for (const fs::path& candidate : ModuleCandidates()) {
        std::error_code ec;
        if (!fs::is_regular_file(candidate, ec))
            continue;
        const plat::Module module = system.LoadModule(candidate, &why);
        if (!module)
            continue;
        using Entry = const MailKit* (*)();
        const auto entry = reinterpret_cast<Entry>(system.FindSymbol(module, kMailKitEntry));
        const MailKit* kit = entry ? entry() : nullptr;
        if (kit && kit->abi == kMailKitAbi)
            return kit;  // stays loaded for the rest of the run
        why = candidate.string() + " is of another build";
        system.UnloadModule(module);
    }
    std::fprintf(stderr, "vortle: no mail can be sent: the mail module %s: %s\n", kModuleName,
                 plat::PrintableText(why).c_str());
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
