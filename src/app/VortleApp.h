#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/MainWindow.h"

// The application: brings the game up and owns the main window.
class CVortleApp {
  public:
    // Start-up in its fixed order; returns true when the window is up.
    bool InitInstance();
    // Writes what start-up held back when no frame was shown.
    ~CVortleApp();
    CMainWindow* mainWindow() const { return mainWindow_.get(); }

  private:
    std::unique_ptr<CMainWindow> mainWindow_;
};

// Whether the resources folder holds every file its list (resources.list,
// written by the build) names: empty when it does, else one line saying
// which folder was searched and what is missing.
std::string CheckResources(const std::filesystem::path& dir);

// The option that starts the game on a Practice board: `vortle --board N`.
inline constexpr std::string_view kBoardOption = "--board";

// Board N when the program's arguments (its path first) are exactly --board N with N a board
// number; nothing otherwise.
std::optional<std::uint32_t> BoardArgument(const std::vector<std::string>& args);
