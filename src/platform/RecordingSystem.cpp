/*
 * Answers requests with canned or recorded results and passes folder questions to the real system
 * until a home is set, after which paths are built below that home. One mutex guards the page list
 * and the thread count, so several threads may report at once. The home and the program answer are
 * read without it, so set them before other threads call in.
 */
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

std::filesystem::path RecordingSystem::OwnFolder(bool roaming) {
    const std::filesystem::path dir =
        home_ / "AppData" / (roaming ? "Roaming" : "Local") / "Vortle";
    real_.MakePrivateDir(dir);
    return dir;
}

std::filesystem::path RecordingSystem::HomeDir() {
    return home_.empty() ? real_.HomeDir() : home_;
}

std::filesystem::path RecordingSystem::DataDir() {
    return home_.empty() ? real_.DataDir() : OwnFolder(true);
}

std::filesystem::path RecordingSystem::RefusedDataDir() {
    return home_.empty() ? real_.RefusedDataDir() : std::filesystem::path();
}

// Unlike DataDir, this only builds the path and creates no folder.
std::filesystem::path RecordingSystem::ConfigFile() {
    return home_.empty() ? real_.ConfigFile()
                         : home_ / "AppData" / "Roaming" / "Vortle" / "vortle.toml";
}

std::filesystem::path RecordingSystem::CacheDir() {
    return home_.empty() ? real_.CacheDir() : home_ / "AppData" / "Local" / "Vortle" / "Cache";
}

std::filesystem::path RecordingSystem::EmailGameFile() {
    return home_.empty() ? real_.EmailGameFile() : OwnFolder(false) / "email.vtl";
}

// A detached start has no exit status to report: an answer of Exited with 3 becomes Detached with
// 0, while NotStarted comes back unchanged.
ProgramResult RecordingSystem::RunProgram(const Program& program) {
    if (program.detach && answer.end != ProgramEnd::NotStarted)
        return {ProgramEnd::Detached, 0};
    return answer;
}

bool RecordingSystem::OpenWebPage(const std::string& address) {
    const std::lock_guard<std::mutex> lock(mutex_);
    // The page is recorded even when browserStarts is false.
    pages_.push_back(address);
    return browserStarts;
}

DesktopRegistration RecordingSystem::PrepareDesktopRegistration() {
    return [](bool, const std::string&) { return std::vector<NoteFailure>{}; };
}

}  // namespace plat
