// A stand-in MAPI32.DLL for the Windows edition's tests, loaded by the real
// LoadLibrary beside the game (WINEDLLOVERRIDES=mapi32=n,b). It answers
// MAPILogon, MAPISendMail and MAPILogoff as a mail program would, and records
// every call: one JSON object a line in calls.jsonl in the folder that
// VORTLE_MAPI_RECORD names, each attachment copied there byte for byte as
// attachment-N.bin at the moment of the send. MAPISendMail answers with the
// result code in VORTLE_MAPI_RESULT (default 0, sent). Written against
// mingw-w64's own mapi.h, so that the game's own declarations of Simple MAPI
// are checked against another reading of its documentation.

#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// windows.h first: mapi.h needs its types.
#include <mapi.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string Json(const char* s) {
    if (!s)
        return "null";
    std::string out = "\"";
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(s); *p; ++p) {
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

// Copies the attachment as it is now; its name in the record folder.
std::string KeepAttachment(const char* path) {
    static int kept = 0;
    const std::string name = "attachment-" + std::to_string(++kept) + ".bin";
    if (!path || !CopyFileA(path, (Folder() + "\\" + name).c_str(), FALSE))
        return "";
    return name;
}

std::string Recipient(const MapiRecipDesc& r) {
    return "{\"reserved\":" + Number(r.ulReserved) + ",\"class\":" + Number(r.ulRecipClass) +
           ",\"name\":" + Json(r.lpszName) + ",\"address\":" + Json(r.lpszAddress) +
           ",\"entryIdSize\":" + Number(r.ulEIDSize) +
           ",\"entryId\":" + (r.lpEntryID ? "true" : "false") + "}";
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
    const char* code = std::getenv("VORTLE_MAPI_RESULT");
    const ULONG result = code ? std::strtoul(code, nullptr, 10) : SUCCESS_SUCCESS;
    std::string line = "{\"call\":\"MAPISendMail\",\"session\":" + Number(session) +
                       ",\"ui\":" + Number(ui) + ",\"flags\":" + Number(flags) +
                       ",\"reserved\":" + Number(reserved) + ",\"result\":" + Number(result);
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
            const MapiFileDesc& f = m->lpFiles[i];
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

}  // extern "C"
