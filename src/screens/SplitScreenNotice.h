#pragma once

#include "presentation/ScreenRecord.h"

// The notice that split-screen play is not offered in this version.

extern const ScreenRecord splitScreenNoticeScreen;

// Shows the notice and enters the SplitScreenNotice state.
void ShowSplitScreenNotice();
