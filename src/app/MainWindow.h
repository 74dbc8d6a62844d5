#pragma once

#include "platform/Platform.h"
#include "presentation/ScreenRecord.h"

// The one window of the game. Every mouse, keyboard and timer event arrives
// in one of its handlers and is sent on to the record of the current screen
// state (app/ScreenTable.h).
class CMainWindow : public plat::WindowHandler {
  public:
    CMainWindow();
    ~CMainWindow() override;

    void OnEraseBkgnd() override;
    void OnMouseMove(plat::Point p) override;
    void OnLButtonDown(plat::Point p) override;
    void OnLButtonUp(plat::Point p) override;
    void OnLButtonDblClk(plat::Point p) override;
    void OnRButtonDown(plat::Point p) override;
    void OnRButtonUp(plat::Point p) override;
    void OnRButtonDblClk(plat::Point p) override;
    void OnTimer(int id) override;
    void OnChar(unsigned ch) override;
    void OnCommand(int id) override;
    bool OnKey(const plat::KeyStroke& key) override;
    std::optional<std::string> TextBeingTyped() const override;

    void Quit();
    void Minimize();

    // The standard arrow.
    const int arrowCursor;

    // A click on the main menu: the region under it opens its screen.
    void MenuClick(plat::Point p);
    // Opens the screen of a main-menu item (a MenuItem), as its click does.
    void OpenMenuItem(int item);

  private:
    void ShowTitle();
    void OnEscape();
    void OnEnter();
    void RestartIdleTimer();
    void RestartIdleTimerOnMenu();
    void AfterMenuInput(ScreenState stateBefore, bool onQuit);

    // The desktop registration starts once, after the first frame.
    bool integrationStarted_ = false;
};

// The main menu: its clicks go to the window's MenuClick.
extern const ScreenRecord mainMenuScreen;

// The main window while it exists.
CMainWindow* MainWindow();
