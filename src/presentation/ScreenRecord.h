#pragma once

#include <span>

#include "platform/Geometry.h"
#include "platform/Platform.h"
#include "presentation/TextButtons.h"
#include "state/GameState.h"
#include "state/ScreenState.h"

// Everything one screen state does with the events the main window sends it.
// The module that owns the screen keeps its record; the window finds it by
// `state` and calls it. An empty field means the screen ignores that event.
struct ScreenRecord {
    ScreenState state = ScreenState::MainMenu;  // the screen the record serves

    // A left-button release.
    void (*click)(plat::Point p) = nullptr;
    // The Escape key.
    void (*escape)() = nullptr;
    // The whole screen drawn again after the window was covered.
    void (*repaint)() = nullptr;

    // Pointer moves: `hover` runs first (picture buttons, the cursor), then the
    // text buttons light up under the pointer, their number kept in `hotButton`.
    void (*hover)(plat::Point p) = nullptr;
    std::span<const TextButton> buttons = {};
    int ViewFlags::*hotButton = nullptr;  // in gameState.view

    // A key of play without a mouse (arrows, Tab, Space, Enter, letters),
    // while no text is being typed; returns whether the screen used it.
    // A screen without one that has text buttons moves through them with
    // the arrows and Tab and clicks the lit one with Enter.
    bool (*key)(const plat::KeyStroke& key) = nullptr;

    // Text entry. Enter and typed characters act while gameState.entry.textEntryActive
    // is set and go to the record whose purposes hold its textEntryPurpose.
    TextEntryPurpose purposes[2] = {NoTextEntry, NoTextEntry};
    void (*enter)() = nullptr;
    void (*typed)(unsigned ch) = nullptr;
};
