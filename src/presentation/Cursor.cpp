/*
 * Remembers one cursor id, initially the arrow; setting it shows nothing until ReassertCursor
 * passes it to the platform.
 */
#include "presentation/Cursor.h"

#include "platform/Platform.h"

namespace {
int currentCursor = plat::kArrowCursor;
}

int CurrentCursor() {
    return currentCursor;
}

void SetCurrentCursor(int cursorId) {
    currentCursor = cursorId;
}

void ReassertCursor() {
    plat::ThePlatform().SetCursor(currentCursor);
}
