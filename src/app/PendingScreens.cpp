#include "app/ScreenOps.h"

// Screens and modes not built yet: their operations do nothing.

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
int ReadEmailGameAtStartup() {
    return 0;
}
