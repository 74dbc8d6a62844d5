#include "platform/RecordingSystem.h"

namespace plat {

std::vector<std::string> RecordingSystem::Pages() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return pages_;
}

int RecordingSystem::LoweredThreads() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return loweredThreads_;
}

bool RecordingSystem::LowerThisThreadsPriority() {
    const std::lock_guard<std::mutex> lock(mutex_);
    ++loweredThreads_;
    return true;
}

ProgramResult RecordingSystem::RunProgram(const Program& program) {
    if (program.detach && answer.end != ProgramEnd::NotStarted)
        return {ProgramEnd::Detached, 0};
    return answer;
}

bool RecordingSystem::OpenWebPage(const std::string& address) {
    const std::lock_guard<std::mutex> lock(mutex_);
    pages_.push_back(address);
    return browserStarts;
}

DesktopRegistration RecordingSystem::PrepareDesktopRegistration() {
    return [](bool, const std::string&) { return std::vector<NoteFailure>{}; };
}

}  // namespace plat
