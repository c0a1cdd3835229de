// Folders, addresses, paths and notices as Windows has them.
#include <vector>

#include "toolkit/backend.h"
#include "toolkit/win32/win32_backend.h"

namespace tk::backend {

using namespace tk::win32;

std::u16string AppDataFolder() {
    wchar_t path[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, path)))
        return {};
    return Win32String(path);
}

// The program Windows has for the address; a click that opens nothing would
// leave the user guessing, so a failure says so.
void OpenAddress(const std::u16string& address) {
    const auto done = reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, L"open", Win32Text(address), nullptr, nullptr, SW_SHOWNORMAL));
    if (done > 32) return;
    const std::u16string text =
        u"No program on this system opens\n" + address + u"\n\nOpen it by hand.";
    MessageBoxW(GetActiveWindow(), Win32Text(text), L"Cannot open the address",
                MB_OK | MB_ICONWARNING);
}

char16_t PathSeparator() {
    return u'\\';
}

std::u16string ExecutableFolder() {
    std::vector<wchar_t> path(MAX_PATH);
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return {};
        if (length < path.size()) {
            std::u16string full = Win32String(path.data(), length);
            const auto slash = full.find_last_of(u"\\/");
            return slash == std::u16string::npos ? std::u16string() : full.substr(0, slash);
        }
        path.resize(path.size() * 2);
    }
}

// A program built for the Windows subsystem has no console to print to.
bool ShowNotice(const std::u16string& title, const std::u16string& text, bool isError) {
    const UINT icon = isError ? MB_ICONERROR : MB_ICONINFORMATION;
    return MessageBoxW(nullptr, Win32Text(text), Win32Text(title), MB_OK | icon) != 0;
}

}  // namespace tk::backend
