#include "app/ScreenOps.h"

// Screens and modes not built yet: their operations do nothing.

void OpenPlayerSetup() {}
void DrawPlayerSetup(int) {}
void PlayerSetupClick(plat::Point) {}
void VersusClick(plat::Point) {}
void ShowHint() {}
void DrawModeTitle(int) {}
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
void ReshuffleStrategies() {}
void ShowTopScores() {}
void DrawScoreButtons() {}
void TopScoresClick(plat::Point) {}
void BannerTick() {}
void ShowScoreEntry(int) {}
void FinishScoreEntry() {}
void ClearScoresCommand() {}
void RunCredits() {}
void ShowSplitScreenNotice() {}
void SplitScreenNoticeClick(plat::Point) {}
void ShowShortcutKeys() {}
void ShortcutKeysClick(plat::Point) {}
void StartDemoLesson(int) {}
void DemoStep() {}
void DemoEnd() {}
void TextEntryChar(unsigned) {}
