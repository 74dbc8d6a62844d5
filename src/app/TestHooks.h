#pragma once

// Switches for the tests that run the real game in an X window. None of them is meant for
// players; each is read from the environment.

// True when VORTLE_SKIP_TITLE=1: the title picture is shown but not held for five seconds.
bool SkipTitleHold();
