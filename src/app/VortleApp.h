#pragma once

#include <memory>
#include <string>

#include "app/MainWindow.h"

// The application: brings the game up and owns the main window.
class CVortleApp {
  public:
    // Start-up in its fixed order; returns true when the window is up.
    bool InitInstance();
    CMainWindow* mainWindow() const { return mainWindow_.get(); }

  private:
    std::unique_ptr<CMainWindow> mainWindow_;
};
