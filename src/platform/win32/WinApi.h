#pragma once

// windows.h for the Win32 files, and only for them. Its macros that rename
// functions after their narrow or wide form (MessageBox, PlaySound,
// LoadImage, DrawText, CreateFont, ...) would rename the game's own members
// of those names in every file compiled after it (the unity build puts
// several files in one): they are undone here, and the wide functions are
// called by their own names.

// The wide forms throughout (IDC_ARROW and the like follow UNICODE).
#ifndef UNICODE
#define UNICODE
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// windows.h first: the headers below need its types.
#include <knownfolders.h>
#include <mmsystem.h>
#include <psapi.h>
#include <shellapi.h>
#include <shlobj.h>
#include <windowsx.h>

// Documented for Windows 10 1803 and later; older headers lack it.
#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

#undef CreateFont
#undef DrawText
#undef GetCommandLine
#undef LoadImage
#undef MessageBox
#undef PlaySound
#undef SetCurrentDirectory

#include <string>
#include <string_view>

namespace plat::win {

// UTF-8 to the system's UTF-16 and back; a malformed byte becomes U+FFFD.
std::wstring Wide(std::string_view utf8);
std::string Utf8(std::wstring_view wide);

}  // namespace plat::win
