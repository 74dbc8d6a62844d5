// What the children of both systems share: the roles by name, the home, the steps of another
// game and the writers of saves. The processes themselves: ChildProcessPosix.cpp and
// tests/win/ChildProcessWin.cpp.

#include <map>

#include "ChildProcess.h"

namespace child {

namespace {

std::map<std::string, Role>& Roles() {
    static std::map<std::string, Role> roles;
    return roles;
}

std::filesystem::path& TheHome() {
    static std::filesystem::path home;
    return home;
}

// Holds until the parent closes its end (or goes).
int Hold(ParentLink& parent, const std::vector<std::string>&) {
    char byte = 0;
    while (parent.Receive(&byte)) {
    }
    return 0;
}

int Exit(ParentLink&, const std::vector<std::string>&) {
    return 0;
}

const RoleName kHold("hold", Hold);
const RoleName kExit("exit", Exit);

}  // namespace

RoleName::RoleName(const char* name, Role role) {
    Roles()[name] = role;
}

Role FindRole(const std::string& name) {
    const auto found = Roles().find(name);
    return found == Roles().end() ? nullptr : found->second;
}

void SetHome(const std::filesystem::path& home) {
    TheHome() = home;
}

const std::filesystem::path& Home() {
    return TheHome();
}

GoneWriter::GoneWriter() : process_("exit") {
    process_.Wait();
}

int RunSteps(ParentLink& parent, const std::vector<std::function<void()>>& steps) {
    for (const std::function<void()>& step : steps) {
        char go = 0;
        if (!parent.Receive(&go))
            return 2;
        step();
        if (!parent.Send('d'))
            return 3;
    }
    return 0;
}

}  // namespace child
