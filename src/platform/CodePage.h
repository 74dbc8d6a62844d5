#pragma once

#include <string>
#include <string_view>

namespace plat {

// UTF-8 text in the system's ANSI code page, for a narrow call that reads
// its strings in it (Windows only: win32/WinText.cpp). A character the code
// page lacks becomes '?', never a look-alike.
std::string InAnsiCodePage(std::string_view utf8);

}  // namespace plat
