// A stand-in MAPI32.DLL for the Windows edition's tests, loaded by the real
// LoadLibrary beside the game (WINEDLLOVERRIDES=mapi32=n,b). It answers
// MAPILogon, MAPISendMailW, MAPISendMail and MAPILogoff as a mail program
// would, and records every call: one JSON object a line in calls.jsonl in the
// folder that VORTLE_MAPI_RECORD names, its texts in UTF-8 (a narrow send's
// read in the ANSI code page, as a mail program reads them), each attachment
// copied there byte for byte as attachment-N.bin at the moment of the send.
// A send answers with the result code in VORTLE_MAPI_RESULT (default 0,
// sent). Built twice from this file: mapi32.dll with every entry point, and a
// narrow-only one (StandInMapiNarrow.def) without MAPISendMailW, as older mail
// programs have. Written against mingw-w64's own mapi.h, so that the game's
// own declarations of Simple MAPI are checked against another reading of its
// documentation.

#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// windows.h first: mapi.h needs its types.
#include <mapi.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The wide structures of MAPISendMailW, as documented (mingw-w64's mapi.h has
// only the narrow ones).
struct MapiRecipDescW {
    ULONG ulReserved;
    ULONG ulRecipClass;
    PWSTR lpszName;
    PWSTR lpszAddress;
    ULONG ulEIDSize;
    PVOID lpEntryID;
};
struct MapiFileDescW {
    ULONG ulReserved;
    ULONG flFlags;
    ULONG nPosition;
    PWSTR lpszPathName;
    PWSTR lpszFileName;
    PVOID lpFileType;
};
struct MapiMessageW {
    ULONG ulReserved;
    PWSTR lpszSubject;
    PWSTR lpszNoteText;
    PWSTR lpszMessageType;
    PWSTR lpszDateReceived;
    PWSTR lpszConversationID;
    FLAGS flFlags;
    MapiRecipDescW* lpOriginator;
    ULONG nRecipCount;
    MapiRecipDescW* lpRecips;
    ULONG nFileCount;
    MapiFileDescW* lpFiles;
};

std::string Utf8(const wchar_t* s) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, s, -1, nullptr, 0, nullptr, nullptr);
    std::string out(n > 0 ? n : 1, '\0');
    WideCharToMultiByte(CP_UTF8, 0, s, -1, out.data(), n, nullptr, nullptr);
    out.pop_back();
    return out;
}
// A narrow string read in the ANSI code page, as a mail program reads it.
std::wstring FromAnsi(const char* s) {
    const int n = MultiByteToWideChar(CP_ACP, 0, s, -1, nullptr, 0);
    std::wstring wide(n > 0 ? n : 1, L'\0');
    MultiByteToWideChar(CP_ACP, 0, s, -1, wide.data(), n);
    wide.pop_back();
    return wide;
}
std::string Utf8(const char* s) {
    return Utf8(FromAnsi(s).c_str());
}

template <typename Char>
std::string Json(const Char* text) {
    if (!text)
        return "null";
    const std::string s = Utf8(text);
    std::string out = "\"";
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(s.c_str()); *p; ++p) {
        if (*p == '"' || *p == '\\') {
            out += '\\';
            out += static_cast<char>(*p);
        } else if (*p < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", *p);
            out += escaped;
        } else {
            out += static_cast<char>(*p);
        }
    }
    return out + "\"";
}

std::string Number(unsigned long long v) {
    return std::to_string(v);
}

std::string Folder() {
    const char* dir = std::getenv("VORTLE_MAPI_RECORD");
    return dir ? dir : ".";
}

void Record(const std::string& line) {
    if (FILE* f = std::fopen((Folder() + "\\calls.jsonl").c_str(), "ab")) {
        std::fwrite(line.data(), 1, line.size(), f);
        std::fputc('\n', f);
        std::fclose(f);
    }
}

bool CopyFileTo(const char* path, const std::string& copy) {
    return CopyFileA(path, copy.c_str(), FALSE);
}
bool CopyFileTo(const wchar_t* path, const std::string& copy) {
    return CopyFileW(path, FromAnsi(copy.c_str()).c_str(), FALSE);
}

// Copies the attachment as it is now; its name in the record folder.
template <typename Char>
std::string KeepAttachment(const Char* path) {
    static int kept = 0;
    const std::string name = "attachment-" + std::to_string(++kept) + ".bin";
    if (!path || !CopyFileTo(path, Folder() + "\\" + name))
        return "";
    return name;
}

template <typename RecipDesc>
std::string Recipient(const RecipDesc& r) {
    return "{\"reserved\":" + Number(r.ulReserved) + ",\"class\":" + Number(r.ulRecipClass) +
           ",\"name\":" + Json(r.lpszName) + ",\"address\":" + Json(r.lpszAddress) +
           ",\"entryIdSize\":" + Number(r.ulEIDSize) +
           ",\"entryId\":" + (r.lpEntryID ? "true" : "false") + "}";
}

// Records a send of either form and answers it.
template <typename Message>
ULONG RecordSend(const char* call, LHANDLE session, ULONG_PTR ui, const Message* m, FLAGS flags,
                 ULONG reserved) {
    const char* code = std::getenv("VORTLE_MAPI_RESULT");
    const ULONG result = code ? std::strtoul(code, nullptr, 10) : SUCCESS_SUCCESS;
    std::string line = "{\"call\":\"" + std::string(call) + "\",\"session\":" + Number(session) +
                       ",\"ui\":" + Number(ui) + ",\"flags\":" + Number(flags) +
                       ",\"reserved\":" + Number(reserved) + ",\"result\":" + Number(result) +
                       ",\"codePage\":" + Number(GetACP());
    if (m) {
        line += ",\"reservedField\":" + Number(m->ulReserved) +
                ",\"subject\":" + Json(m->lpszSubject) + ",\"body\":" + Json(m->lpszNoteText) +
                ",\"messageType\":" + Json(m->lpszMessageType) +
                ",\"dateReceived\":" + Json(m->lpszDateReceived) +
                ",\"conversation\":" + Json(m->lpszConversationID) +
                ",\"messageFlags\":" + Number(m->flFlags) +
                ",\"originator\":" + (m->lpOriginator ? "true" : "false") + ",\"recipients\":[";
        for (ULONG i = 0; m->lpRecips && i < m->nRecipCount; ++i)
            line += (i ? "," : "") + Recipient(m->lpRecips[i]);
        line += "],\"recipientCount\":" + Number(m->nRecipCount) + ",\"files\":[";
        for (ULONG i = 0; m->lpFiles && i < m->nFileCount; ++i) {
            const auto& f = m->lpFiles[i];
            line += std::string(i ? "," : "") + "{\"reserved\":" + Number(f.ulReserved) +
                    ",\"flags\":" + Number(f.flFlags) + ",\"position\":" + Number(f.nPosition) +
                    ",\"path\":" + Json(f.lpszPathName) + ",\"name\":" + Json(f.lpszFileName) +
                    ",\"type\":" + (f.lpFileType ? "true" : "false") +
                    ",\"kept\":" + Json(KeepAttachment(f.lpszPathName).c_str()) + "}";
        }
        line += "],\"fileCount\":" + Number(m->nFileCount);
    }
    Record(line + "}");
    return result;
}

}  // namespace

extern "C" {

ULONG WINAPI StandInLogon(ULONG_PTR ui, LPSTR profile, LPSTR password, FLAGS flags, ULONG reserved,
                          LPLHANDLE session) {
    Record("{\"call\":\"MAPILogon\",\"ui\":" + Number(ui) + ",\"profile\":" + Json(profile) +
           ",\"password\":" + Json(password) + ",\"flags\":" + Number(flags) +
           ",\"reserved\":" + Number(reserved) + "}");
    if (session)
        *session = 4242;
    return SUCCESS_SUCCESS;
}

ULONG WINAPI StandInLogoff(LHANDLE session, ULONG_PTR ui, FLAGS flags, ULONG reserved) {
    Record("{\"call\":\"MAPILogoff\",\"session\":" + Number(session) + ",\"ui\":" + Number(ui) +
           ",\"flags\":" + Number(flags) + ",\"reserved\":" + Number(reserved) + "}");
    return SUCCESS_SUCCESS;
}

ULONG WINAPI StandInSendMail(LHANDLE session, ULONG_PTR ui, lpMapiMessage m, FLAGS flags,
                             ULONG reserved) {
    return RecordSend("MAPISendMail", session, ui, m, flags, reserved);
}

ULONG WINAPI StandInSendMailW(LHANDLE session, ULONG_PTR ui, MapiMessageW* m, FLAGS flags,
                              ULONG reserved) {
    return RecordSend("MAPISendMailW", session, ui, m, flags, reserved);
}

}  // extern "C"
