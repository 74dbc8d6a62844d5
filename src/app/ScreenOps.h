#pragma once

#include "email/EmailPlay.h"
#include "email/GameFile.h"
#include "email/Mail.h"
#include "presentation/platform/Geometry.h"

// Operations of the game's screens and modes that the window's handlers call.
// Each is owned by the module named beside it; e-mail play and the mails
// have their own headers.

// Level Mode.
void StartLevel(int level);
void LevelClick(plat::Point p);
void LevelSummaryClick(plat::Point p);
void DrawLevelSummary(int mode);
void ReturnFromLevelSummary();
// Practice Mode.
void EnterPracticeMode();
void PracticeClick(plat::Point p);
void RedealPractice();
// Versus: the player-type screen and the game.
void OpenPlayerSetup();
void DrawPlayerSetup(int reshuffle);
// Gives every computer seat in play a new random strategy.
void ReshuffleStrategies();
void PlayerSetupClick(plat::Point p);
void VersusClick(plat::Point p);
void ShowHint();
// The title of a versus (2) or e-mail (15) game.
void DrawModeTitle(int mode);
// Options and the keys that switch them.
void ShowOptions();
void OptionsClick(plat::Point p);
void ToggleSound();
void ToggleCredits();
void ToggleDemo();
void ToggleSpeed();
// Top scores and the name entry.
void ShowTopScores();
// The four buttons of the top-scores page, the one under the pointer highlighted.
void DrawScoreButtons();
void TopScoresClick(plat::Point p);
void BannerTick();
void ShowScoreEntry(int purpose);
void FinishScoreEntry();
void ClearScoresCommand();
void DrawScoreSideList(int state);
void LoadTopScores(int createMissing);
// Settings and the desktop.
void LoadSettings();
void SetUpSystemIntegration();
// Credits, shortcut keys and the split-screen notice.
void RunCredits();
void ShowSplitScreenNotice();
void SplitScreenNoticeClick(plat::Point p);
void ShowShortcutKeys();
void ShortcutKeysClick(plat::Point p);
// The demo.
void StartDemoLesson(int lesson);
void DemoStep();
void DemoEnd();
// Hover on the information screens other than the main menu.
void HoverOtherScreen(int state, plat::Point p);
// Hover over the in-game buttons.
void HoverGameScreen(plat::Point p);
// The whole screen of a game state drawn again after the window was covered.
void RepaintGameScreen(int state);
// A character typed while a text entry is open.
void TextEntryChar(unsigned ch);
// The Level Mode goals picture with its count of goals met.
void DrawGoalsButton();
// The name at the top of the Practice Mode list when its score is above 0,
// else an empty string.
#include <string>
std::string PracticeLeaderName();
