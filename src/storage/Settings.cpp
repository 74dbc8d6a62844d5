#include "storage/Settings.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "platform/Paths.h"
#include "state/GameState.h"
#include "storage/FileStore.h"

namespace {

constexpr int kValueCount = 9;
constexpr int kDefaults[kValueCount] = {1, 2, 1, 0, 4, 0, 1, 2, 3};

using Values = std::array<int, kValueCount>;

// Set while the file is there but could not be read: it is never written
// over, so that a passing permission glitch loses no settings.
bool keepSettingsFile = false;
// The values as this game last read or wrote them in the file: a save brings
// to the file only what changed since (everything before the first load).
std::optional<Values> known;

// The field of the game's state that value `index` of the file (0..8, in the
// file's order) is read into and saved from.
int* SettingsField(int index) {
    switch (index) {
        case 0:
            return &MutableOptions().soundOn;
        case 1:
            return &MutableOptions().creditsAnimated;
        case 2:
            return &MutableOptions().demoEnabled;
        case 3:
            return &MutableOptions().fastAnimation;
        case 4:
            return &MutableSeats().playerCount;
        default:
            return &MutableSeats().playerType[index - 4];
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

Values Current() {
    Values values;
    for (int i = 0; i < kValueCount; ++i)
        values[i] = *SettingsField(i);
    return values;
}

void SetCurrent(const Values& values) {
    for (int i = 0; i < kValueCount; ++i)
        *SettingsField(i) = values[i];
}

// The nine numbers of a settings file. A missing number takes its default,
// and so does a player count or seat type out of the range the arrays it
// indexes allow; what was wrong, if anything, is in damage.
Values ParseSettings(const std::string& text, std::string* damage) {
    Values values;
    NumberReader reader(text);
    damage->clear();
    for (int i = 0; i < kValueCount; ++i) {
        const std::optional<int> value = reader.Next();
        if (!value) {
            if (damage->empty())
                *damage = text.empty() ? "it is empty"
                                       : "it holds " + std::to_string(i) + " of its 9 numbers";
            values[i] = kDefaults[i];
            continue;
        }
        const bool usable =
            i < 4 || (i == 4 ? *value >= 2 && *value <= 4 : *value >= -1 && *value <= 4);
        if (!usable && damage->empty())
            *damage = "number " + std::to_string(i + 1) + " is out of range";
        values[i] = usable ? *value : kDefaults[i];
    }
    return values;
}

std::string SettingsText(const Values& values) {
    std::string text;
    for (const int value : values)
        text += std::to_string(value) + "\r\n";
    return text;
}

// The values to write over the file as it is now: those this game changed
// since it last read or wrote the file, and the file's own for the rest (the
// line-up whole when the player has just chosen it). Nothing when the file
// may not be written over. A damaged file is kept aside first.
std::optional<Values> Merged(const SmallFile& now, bool lineUpChosen) {
    const std::filesystem::path path = SettingsPath();
    Values merged = Current();
    switch (now.status) {
        case FileStatus::Read: {
            std::string damage;
            const Values onDisk = ParseSettings(now.bytes, &damage);
            if (!damage.empty()) {
                KeepDamagedFile(path, damage);
                break;
            }
            for (int i = 0; i < kValueCount; ++i) {
                const bool lineUp = i >= 4;
                if (known && merged[i] == (*known)[i] && !(lineUp && lineUpChosen))
                    merged[i] = onDisk[i];
            }
            break;
        }
        case FileStatus::Missing:
            break;
        case FileStatus::Damaged:
            if (IsFolderInPlace(path)) {
                ReportUnsavedFile(path, "a folder of that name is in its place");
                return std::nullopt;
            }
            KeepDamagedFile(path, "it is not a regular file of at most 1 MB");
            break;
        case FileStatus::Unreadable:
            ReportKeptFile(path, now.error);
            keepSettingsFile = true;
            return std::nullopt;
    }
    return merged;
}

void Save(bool lineUpChosen) {
    if (keepSettingsFile)
        return;
    const bool saved = UpdateFileAtomically(
        SettingsPath(), [lineUpChosen](const SmallFile& now) -> std::optional<std::string> {
            const std::optional<Values> merged = Merged(now, lineUpChosen);
            if (!merged)
                return std::nullopt;
            SetCurrent(*merged);
            known = *merged;
            return SettingsText(*merged);
        });
    if (!saved)
        ReportUnsavedFile(SettingsPath(), std::strerror(errno));
}

}  // namespace

std::filesystem::path SettingsPath() {
    return plat::Paths::DataFile("vortle.vsc");
}

void SaveSettings() {
    Save(false);
}

void SaveSettingsWithLineUp() {
    Save(true);
}

bool LoadSettings() {
    keepSettingsFile = false;
    RemoveStaleTemporaries(SettingsPath());
    const SmallFile file = ReadSmallFile(SettingsPath());
    if (file.status == FileStatus::Read) {
        // A damaged file is kept aside when it is next written over.
        std::string damage;
        known = ParseSettings(file.bytes, &damage);
        SetCurrent(*known);
        return true;
    }
    for (int i = 0; i < kValueCount; ++i)
        *SettingsField(i) = kDefaults[i];
    known = Current();
    if (file.status == FileStatus::Unreadable) {
        ReportKeptFile(SettingsPath(), file.error);
        keepSettingsFile = true;
    }
    SaveSettings();
    return false;
}
