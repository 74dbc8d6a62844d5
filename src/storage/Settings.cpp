#include "storage/Settings.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/Paths.h"
#include "state/GameState.h"
#include "storage/FileStore.h"

namespace {

constexpr int kValueCount = 9;
constexpr int kDefaults[kValueCount] = {1, 2, 1, 0, 4, 0, 1, 2, 3};

// Set while the file is there but could not be read: it is never written
// over, so that a passing permission glitch loses no settings.
bool keepSettingsFile = false;
// What was wrong with the file as it was loaded, when something was: it is
// kept aside when it is next written over.
std::string settingsDamage;

// The nine values in the order of the file.
int* Value(int index) {
    switch (index) {
        case 0:
            return &gameState.options.soundOn;
        case 1:
            return &gameState.options.creditsAnimated;
        case 2:
            return &gameState.options.demoEnabled;
        case 3:
            return &gameState.options.fastAnimation;
        case 4:
            return &gameState.seats.playerCount;
        default:
            return &gameState.seats.playerType[index - 4];
    }
}

// Reads whitespace-separated decimal numbers one at a time, the way scanf's
// %d does; stops at the first thing that is not a number.
class NumberReader {
  public:
    explicit NumberReader(const std::string& text) : text_(text) {}
    std::optional<int> Next() {
        while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_])))
            ++pos_;
        std::size_t i = pos_;
        bool negative = false;
        if (i < text_.size() && (text_[i] == '+' || text_[i] == '-'))
            negative = text_[i++] == '-';
        const std::size_t digits = i;
        std::int64_t value = 0;
        while (i < text_.size() && std::isdigit(static_cast<unsigned char>(text_[i]))) {
            value =
                std::min<std::int64_t>(value * 10 + (text_[i] - '0'), std::int64_t{INT_MAX} + 1);
            ++i;
        }
        if (i == digits)
            return std::nullopt;
        pos_ = i;
        if (negative)
            value = -value;
        return static_cast<int>(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX));
    }

  private:
    const std::string& text_;
    std::size_t pos_ = 0;
};

}  // namespace

std::filesystem::path SettingsPath() {
    return plat::Paths::DataFile("vortle.vsc");
}

void SaveSettings() {
    if (keepSettingsFile)
        return;
    if (!settingsDamage.empty()) {
        KeepDamagedFile(SettingsPath(), settingsDamage);
        settingsDamage.clear();
    }
    std::string text;
    for (int i = 0; i < kValueCount; ++i)
        text += std::to_string(*Value(i)) + "\r\n";
    SaveFileAtomically(SettingsPath(), text);
}

bool LoadSettings() {
    keepSettingsFile = false;
    settingsDamage.clear();
    RemoveStaleTemporaries(SettingsPath());
    const SmallFile file = ReadSmallFile(SettingsPath());
    if (file.status == FileStatus::Read) {
        NumberReader reader(file.bytes);
        for (int i = 0; i < kValueCount; ++i) {
            const std::optional<int> value = reader.Next();
            if (!value) {
                settingsDamage = file.bytes.empty()
                                     ? "it is empty"
                                     : "it holds " + std::to_string(i) + " of its 9 numbers";
                break;
            }
            // The player count and the seat types index arrays: a value out
            // of their range takes the default instead.
            const bool usable =
                i < 4 || (i == 4 ? *value >= 2 && *value <= 4 : *value >= -1 && *value <= 4);
            if (!usable && settingsDamage.empty())
                settingsDamage = "number " + std::to_string(i + 1) + " is out of range";
            *Value(i) = usable ? *value : kDefaults[i];
        }
        return true;
    }
    for (int i = 0; i < kValueCount; ++i)
        *Value(i) = kDefaults[i];
    if (file.status == FileStatus::Unreadable) {
        ReportKeptFile(SettingsPath(), file.error);
        keepSettingsFile = true;
    }
    SaveSettings();
    return false;
}
