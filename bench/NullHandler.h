#pragma once

#include "platform/Platform.h"

namespace bench {

// A window handler that takes every call and does nothing: the benchmarks time the window
// itself, not the game.
class NullHandler : public plat::WindowHandler {
  public:
    void OnEraseBkgnd() override {}
    void OnMouseMove(plat::Point) override {}
    void OnLButtonDown(plat::Point) override {}
    void OnLButtonUp(plat::Point) override {}
    void OnLButtonDblClk(plat::Point) override {}
    void OnRButtonDown(plat::Point) override {}
    void OnRButtonUp(plat::Point) override {}
    void OnRButtonDblClk(plat::Point) override {}
    void OnTimer(int) override {}
    void OnChar(unsigned) override {}
    bool OnKey(const plat::KeyStroke&) override { return false; }
    void OnCommand(int) override {}
};

}  // namespace bench
