#include "app/ScreenOps.h"

// Screens and modes not built yet: their operations do nothing.

void StartLevel(int) {}
void LevelClick(plat::Point) {}
void LevelSummaryClick(plat::Point) {}
void DrawLevelSummary(int) {}
void ReturnFromLevelSummary() {}
void EnterPracticeMode() {}
void PracticeClick(plat::Point) {}
void RedealPractice() {}
void OpenPlayerSetup() {}
void DrawPlayerSetup(int) {}
void PlayerSetupClick(plat::Point) {}
void VersusClick(plat::Point) {}
void ShowHint() {}
void OpenEmailSetup() {}
void DrawEmailSetup() {}
void EmailSetupClick(plat::Point) {}
void EmailClick(plat::Point) {}
void EmailOpenedClick(plat::Point) {}
void EmailOpenedRepaint() {}
void RepaintEmailTurn() {}
void RepaintEmailMoveSent() {}
void DrawNameEntry(int) {}
void BeginLocalEmailTurn(bool) {}
void ShowCommandLine() {}
int ReadEmailGameAtStartup() { return 0; }
void ShowOptions() {}
void OptionsClick(plat::Point) {}
void ToggleSound() {}
void ToggleCredits() {}
void ToggleDemo() {}
void ToggleSpeed() {}
void ShowTopScores() {}
void TopScoresClick(plat::Point) {}
void BannerTick() {}
void ShowScoreEntry(int) {}
void FinishScoreEntry() {}
void ClearScoresCommand() {}
void DrawScoreSideList(int) {}
void LoadTopScores(int) {}
void LoadSettings() {}
void SetUpSystemIntegration() {}
void RunCredits() {}
void ShowSplitScreenNotice() {}
void SplitScreenNoticeClick(plat::Point) {}
void ShowShortcutKeys() {}
void ShortcutKeysClick(plat::Point) {}
void StartDemoLesson(int) {}
void DemoStep() {}
void DemoEnd() {}
void HoverOtherScreen(int, plat::Point) {}
void HoverGameScreen(plat::Point) {}
void RepaintGameScreen(int) {}
void TextEntryChar(unsigned) {}
void DrawGoalsButton() {}
std::string PracticeLeaderName() { return {}; }
