// The modal boxes and dialogs of the Win32 window: MessageBoxW for a message
// with OK, and dialogs built from in-memory templates where the game needs
// what MessageBoxW cannot give (a Yes/No box that Escape answers No, the chat
// dialog with its edit field).

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/win32/WinApi.h"
#include "platform/win32/WinPlatform.h"

namespace plat {

namespace {

// Every dialog of the game: a light grey background and near-black text.
constexpr COLORREF kDialogBackground = RGB(192, 192, 192);
constexpr COLORREF kDialogText = RGB(1, 1, 1);
constexpr WORD kButtonClass = 0x0080, kEditClass = 0x0081, kStaticClass = 0x0082;
constexpr WORD kTextId = 100, kEditId = 101;

// A DLGTEMPLATE and its items, laid out as DialogBoxIndirectParamW reads
// them: WORDs, each item on a DWORD boundary.
class DialogTemplate {
  public:
    DialogTemplate(DWORD style, short cx, short cy, const std::wstring& caption, WORD items) {
        DLGTEMPLATE t{};
        t.style =
            style | DS_SETFONT | DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU;
        t.cdit = items;
        t.cx = cx;
        t.cy = cy;
        Add(&t, sizeof t);
        words_.push_back(0);  // no menu
        words_.push_back(0);  // the standard dialog class
        Text(caption);
        words_.push_back(8);  // point size
        Text(L"MS Shell Dlg");
    }
    void Item(DWORD style, short x, short y, short cx, short cy, WORD id, WORD classAtom,
              const std::wstring& text) {
        if (words_.size() % 2)
            words_.push_back(0);
        DLGITEMTEMPLATE item{};
        item.style = style | WS_CHILD | WS_VISIBLE;
        item.x = x;
        item.y = y;
        item.cx = cx;
        item.cy = cy;
        item.id = id;
        Add(&item, sizeof item);
        words_.push_back(0xFFFF);
        words_.push_back(classAtom);
        Text(text);
        words_.push_back(0);  // no creation data
    }
    const std::vector<uint16_t>& Words() const { return words_; }

  private:
    void Add(const void* p, size_t n) {
        const size_t at = words_.size();
        words_.resize(at + (n + 1) / 2);
        std::memcpy(&words_[at], p, n);
    }
    void Text(const std::wstring& s) {
        for (wchar_t c : s)
            words_.push_back(static_cast<uint16_t>(c));
        words_.push_back(0);
    }
    std::vector<uint16_t> words_;
};

// The lines of a text, for sizing a static field: how many, and the widest
// in characters.
void TextExtent(const std::wstring& text, int* lines, int* widest) {
    *lines = 1;
    *widest = 0;
    int run = 0;
    for (wchar_t c : text) {
        if (c == L'\n') {
            ++*lines;
            run = 0;
        } else {
            *widest = std::max(*widest, ++run);
        }
    }
}

HBRUSH DialogBrush() {
    static HBRUSH brush = CreateSolidBrush(kDialogBackground);
    return brush;
}

// What every dialog of the game does with its colours.
bool Colour(UINT message, WPARAM wParam, INT_PTR* result) {
    if (message != WM_CTLCOLORDLG && message != WM_CTLCOLORSTATIC && message != WM_CTLCOLORBTN)
        return false;
    HDC dc = reinterpret_cast<HDC>(wParam);
    SetTextColor(dc, kDialogText);
    SetBkColor(dc, kDialogBackground);
    *result = reinterpret_cast<INT_PTR>(DialogBrush());
    return true;
}

INT_PTR CALLBACK YesNoProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    INT_PTR coloured = 0;
    if (Colour(message, wParam, &coloured))
        return coloured;
    switch (message) {
        case WM_INITDIALOG:
            SetFocus(GetDlgItem(dialog, IDYES));
            return FALSE;
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case IDYES:
                    EndDialog(dialog, IDYES);
                    return TRUE;
                case IDNO:
                case IDCANCEL:  // Escape and the close box
                    EndDialog(dialog, IDNO);
                    return TRUE;
                default:
                    break;
            }
            break;
        default:
            break;
    }
    return FALSE;
}

struct ChatState {
    std::wstring initial;
    std::wstring text;
};

INT_PTR CALLBACK ChatProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    INT_PTR coloured = 0;
    if (Colour(message, wParam, &coloured))
        return coloured;
    auto* state = reinterpret_cast<ChatState*>(GetWindowLongPtrW(dialog, DWLP_USER));
    switch (message) {
        case WM_INITDIALOG:
            SetWindowLongPtrW(dialog, DWLP_USER, lParam);
            state = reinterpret_cast<ChatState*>(lParam);
            SetDlgItemTextW(dialog, kEditId, state->initial.c_str());
            SetFocus(GetDlgItem(dialog, kEditId));
            SendDlgItemMessageW(dialog, kEditId, EM_SETSEL, 0, -1);
            return FALSE;  // the focus is set
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
                const int n = GetWindowTextLengthW(GetDlgItem(dialog, kEditId));
                std::wstring text(static_cast<size_t>(n) + 1, L'\0');
                GetDlgItemTextW(dialog, kEditId, text.data(), n + 1);
                text.resize(static_cast<size_t>(n));
                state->text = text;
                EndDialog(dialog, LOWORD(wParam));
                return TRUE;
            }
            break;
        default:
            break;
    }
    return FALSE;
}

}  // namespace

intptr_t WinPlatform::RunDialog(const std::vector<uint16_t>& words, void* state,
                                intptr_t (*procedure)(HWND, unsigned, uintptr_t, intptr_t)) {
    const INT_PTR result = DialogBoxIndirectParamW(
        GetModuleHandleW(nullptr), reinterpret_cast<const DLGTEMPLATE*>(words.data()), window_,
        reinterpret_cast<DLGPROC>(procedure), reinterpret_cast<LPARAM>(state));
    TakeFocusBack();
    return result;
}

void WinPlatform::MessageBox(std::string_view text, std::string_view caption) {
    // The window closed while a send was running: nothing more is shown.
    if (quitPending_)
        return;
    MessageBoxW(window_, win::Wide(text).c_str(), win::Wide(caption).c_str(), MB_OK);
    TakeFocusBack();
}

bool WinPlatform::AskYesNo(std::string_view text, std::string_view caption) {
    if (quitPending_)
        return false;
    const std::wstring message = win::Wide(text);
    int lines = 1, widest = 0;
    TextExtent(message, &lines, &widest);
    // Dialog units: about 4 across and 8 down a character of the dialog font.
    const short textW = static_cast<short>(std::clamp(widest * 4 + 8, 120, 300));
    const short textH = static_cast<short>(std::max(lines, widest * 4 / 300 + lines) * 9);
    DialogTemplate t(0, static_cast<short>(textW + 14), static_cast<short>(textH + 36),
                     win::Wide(caption), 3);
    t.Item(SS_LEFT, 7, 7, textW, textH, kTextId, kStaticClass, message);
    const short buttonsY = static_cast<short>(textH + 14);
    const short middle = static_cast<short>((textW + 14) / 2);
    t.Item(WS_TABSTOP | BS_DEFPUSHBUTTON, static_cast<short>(middle - 54), buttonsY, 50, 14, IDYES,
           kButtonClass, L"&Yes");
    t.Item(WS_TABSTOP | BS_PUSHBUTTON, static_cast<short>(middle + 4), buttonsY, 50, 14, IDNO,
           kButtonClass, L"&No");
    return RunDialog(t.Words(), nullptr, YesNoProcedure) == IDYES;
}

ChatResult WinPlatform::ChatDialog(std::string_view caption, std::string_view prompt,
                                   std::string_view initialText, std::string_view cancelLabel) {
    ChatResult result;
    if (quitPending_)
        return result;
    // The decline button as wide as its label (about 4 dialog units a letter).
    const std::wstring decline = win::Wide(cancelLabel);
    const short declineW = static_cast<short>(std::clamp<int>(decline.size() * 4 + 12, 50, 150));
    const short width = std::max<short>(220, static_cast<short>(declineW + 71));
    const short inner = static_cast<short>(width - 14);
    DialogTemplate t(0, width, 62, win::Wide(caption), 4);
    t.Item(SS_LEFT, 7, 7, inner, 10, kTextId, kStaticClass, win::Wide(prompt));
    t.Item(WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 7, 20, inner, 14, kEditId, kEditClass, L"");
    t.Item(WS_TABSTOP | BS_DEFPUSHBUTTON, static_cast<short>(width - 7 - declineW - 57), 40, 50, 14,
           IDOK, kButtonClass, L"OK");
    t.Item(WS_TABSTOP | BS_PUSHBUTTON, static_cast<short>(width - 7 - declineW), 40, declineW, 14,
           IDCANCEL, kButtonClass, decline);
    ChatState state;
    state.initial = win::Wide(initialText);
    const intptr_t answer = RunDialog(t.Words(), &state, ChatProcedure);
    result.ok = answer == IDOK;
    result.text = win::Utf8(state.text);
    return result;
}

}  // namespace plat
