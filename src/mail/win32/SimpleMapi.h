#pragma once

#include <cstdint>

// Simple MAPI, the mail interface that Windows mail programs answer through
// their MAPI32.DLL, as its documentation describes it: the structures of a
// message and the four entry points the game calls. Declared here from that
// description (no SDK header), so that the mail library needs no windows.h.
// On Windows "unsigned long" is 32 bits wide, as the interface's ULONG.

namespace mail::mapi {

using Ulong = unsigned long;
using Handle = std::uintptr_t;   // LHANDLE: a session
using UiParam = std::uintptr_t;  // ULONG_PTR: the parent window

inline constexpr Ulong kTo = 1;                // MAPI_TO
inline constexpr Ulong kBcc = 3;               // MAPI_BCC
inline constexpr Ulong kLogonUi = 0x00000001;  // MAPI_LOGON_UI
inline constexpr Ulong kSuccess = 0;           // SUCCESS_SUCCESS
inline constexpr Ulong kFailure = 2;           // MAPI_E_FAILURE
inline constexpr Ulong kLogonFailure = 3;      // MAPI_E_LOGON_FAILURE
inline constexpr Ulong kNotSupported = 26;     // MAPI_E_NOT_SUPPORTED

// The narrow (ANSI) structures, and their wide twins for MAPISendMailW.
template <typename Char>
struct RecipDesc {
    Ulong ulReserved;
    Ulong ulRecipClass;
    Char* lpszName;
    Char* lpszAddress;
    Ulong ulEIDSize;
    void* lpEntryID;
};

template <typename Char>
struct FileDesc {
    Ulong ulReserved;
    Ulong flFlags;
    Ulong nPosition;
    Char* lpszPathName;
    Char* lpszFileName;
    void* lpFileType;
};

template <typename Char>
struct Message {
    Ulong ulReserved;
    Char* lpszSubject;
    Char* lpszNoteText;
    Char* lpszMessageType;
    Char* lpszDateReceived;
    Char* lpszConversationID;
    Ulong flFlags;
    RecipDesc<Char>* lpOriginator;
    Ulong nRecipCount;
    RecipDesc<Char>* lpRecips;
    Ulong nFileCount;
    FileDesc<Char>* lpFiles;
};

// The entry points, by the names GetProcAddress finds them under (it tells
// case apart: "MAPILogoff", not "MAPILOGOFF").
using Logon = Ulong(__stdcall*)(UiParam ui, char* profile, char* password, Ulong flags,
                                Ulong reserved, Handle* session);
using SendMail = Ulong(__stdcall*)(Handle session, UiParam ui, Message<char>* message, Ulong flags,
                                   Ulong reserved);
using SendMailW = Ulong(__stdcall*)(Handle session, UiParam ui, Message<wchar_t>* message,
                                    Ulong flags, Ulong reserved);
using Logoff = Ulong(__stdcall*)(Handle session, UiParam ui, Ulong flags, Ulong reserved);

inline constexpr char kLogonName[] = "MAPILogon";
inline constexpr char kSendMailName[] = "MAPISendMail";
inline constexpr char kSendMailWName[] = "MAPISendMailW";
inline constexpr char kLogoffName[] = "MAPILogoff";

}  // namespace mail::mapi
