#pragma once

#include <filesystem>
#include <string>

// The Level Mode and Practice Mode top-ten lists and their file "qv_ts.vsc"
// in the data folder, wrapped in the text armour.

struct TopScoreEntry {
    std::string name = "NONE";  // at most 10 characters
    int level = 0;              // Level list only: the level reached
    int score = 0;
};

inline constexpr int kTopScoreRanks = 10;
// The two lists, numbered as the screen states of their modes (LevelGame 1, PracticeGame 4)
// and the text-entry purposes of their names (LevelScoreName, PracticeScoreName).
enum class ScoreList : int { Level = 1, Practice = 4 };
inline constexpr ScoreList kLevelScores = ScoreList::Level;
inline constexpr ScoreList kPracticeScores = ScoreList::Practice;

// Ranks 1 to 10, rank 1 first; index 0 is unused.
extern TopScoreEntry levelList[kTopScoreRanks + 1];
extern TopScoreEntry practiceList[kTopScoreRanks + 1];

// The file of the lists in the data folder.
std::filesystem::path TopScoresPath();

// Every read and save of the file is made under its lock
// (UpdateFileAtomically), so that two games in one home lose nothing of each
// other's. A file that is there but cannot be read, or a folder in its place,
// is never written over (said once on standard error); a damaged one is kept
// aside (KeepDamagedFile) before it is replaced.

// Either kind loads both lists, or clears them and creates the file when it
// is missing or damaged. A value that is no list does nothing.
void LoadTopScores(ScoreList kind);
// Reads and parses the file; a damaged file clears both lists.
void ReadTopScoresFile();
// Empties every slot of both lists and saves: the file is cleared whatever
// another game saved in it meanwhile.
void ClearTopScores();
// Writes both lists, replacing the file.
void SaveTopScores();
// Enters lastName with the current score in the Level or the Practice list
// when it beats rank 10, moves it up past every lower score and saves. The
// entry goes into the lists as the file holds them at that moment (another
// game in the same home may have added its own), and those merged lists are
// the ones in memory afterwards.
void AddTopScore(ScoreList kind);
// The name of Practice rank 1 when its score is above 0, else "".
std::string PracticeLeaderName();

// The 1024-byte payload the file armours, built from the two lists.
std::string TopScoresPayload();
// Fills the lists from a payload's text; slots it does not reach keep their
// contents.
void ParseTopScoresPayload(const std::string& payload);
