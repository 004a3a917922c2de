/*
 * Answers the platform queries with Win32 calls for variables, file attributes, registry values
 * and the path of the running executable. Text goes through widen on its way into the system and
 * through narrow on its way out. The reads of unknown length share one pattern: try a buffer,
 * enlarge it when the system reports that it was too small, and give up after a limited number of
 * tries. The class has no data members, so its queries need no particular order.
 */
#ifdef _WIN32
#include "host/WindowsPlatform.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <algorithm>
#include <vector>

namespace mv::host {
namespace {

// Text inside the program is UTF-8; the system speaks UTF-16.
std::wstring widen(const std::string& s) {
    // Handled apart because the conversion call treats a length of zero as an error.
    if (s.empty()) return {};
    // The first call only measures. With an explicit length no terminator is counted, so the two
    // bytes of "é" give n = 1.
    const int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
    if (n <= 0) return {};
    std::wstring w(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), w.data(), n);
    return w;
}

// Takes a pointer and a length so that callers can convert part of a buffer, such as the folder in
// front of the last separator.
std::string narrow(const wchar_t* s, std::size_t length) {
    if (length == 0) return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, s, static_cast<int>(length), nullptr, 0, nullptr, nullptr);
    if (n <= 0) return {};
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, s, static_cast<int>(length), out.data(), n, nullptr, nullptr);
    return out;
}

DWORD attributes(const std::string& path) {
    // An empty path gets the same answer as a missing one, so fileExists and folderExists are both
    // false.
    if (path.empty()) return INVALID_FILE_ATTRIBUTES;
    const std::wstring wide = widen(path);
    if (wide.empty()) return INVALID_FILE_ATTRIBUTES;
    return GetFileAttributesW(wide.c_str());
}

HKEY rootKey(RegistryHive hive) {
    switch (hive) {
        case RegistryHive::LocalMachine:
            return HKEY_LOCAL_MACHINE;
        case RegistryHive::CurrentUser:
            return HKEY_CURRENT_USER;
        case RegistryHive::ClassesRoot:
            return HKEY_CLASSES_ROOT;
        case RegistryHive::Users:
            return HKEY_USERS;
        case RegistryHive::CurrentConfig:
            return HKEY_CURRENT_CONFIG;
        case RegistryHive::DynData:
            return nullptr;  // gone since Windows NT
    }
    return nullptr;
}

// Full path of the running executable.
std::wstring modulePath() {
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0) return {};
        // A path that was cut off returns the full buffer size, so only a smaller n proves that it
        // is complete.
        if (n < buffer.size()) return std::wstring(buffer.data(), n);
        // The size doubles from 260 up to 33280, the first value past this limit; if that does not
        // suffice, the result is empty.
        if (buffer.size() >= 32768) return {};
        buffer.resize(buffer.size() * 2);
    }
}

}  // namespace

std::optional<std::string> WindowsPlatform::environment(const std::string& name) const {
    const std::wstring wideName = widen(name);
    if (wideName.empty()) return std::nullopt;
    std::vector<wchar_t> buffer(256);
    // The value can grow between two calls, so the size just reported may be too small again; the
    // limit keeps this from looping forever.
    for (int attempt = 0; attempt < 4; ++attempt) {
        // A return of 0 also stands for an empty variable. Clearing the error first keeps an old
        // ERROR_ENVVAR_NOT_FOUND from making a set but empty variable look unset.
        SetLastError(ERROR_SUCCESS);
        const DWORD n =
            GetEnvironmentVariableW(wideName.c_str(), buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0) {
            if (GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
            return std::string();
        }
        // On success n leaves out the terminator. A value of 300 characters first returns 301, the
        // buffer grows to that, and the next call returns 300.
        if (n < buffer.size()) return narrow(buffer.data(), n);
        buffer.resize(n);  // n is the size needed, terminator included
    }
    return std::nullopt;
}

bool WindowsPlatform::fileExists(const std::string& windowsPath) const {
    const DWORD a = attributes(windowsPath);
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool WindowsPlatform::folderExists(const std::string& windowsPath) const {
    const DWORD a = attributes(windowsPath);
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::optional<std::string> WindowsPlatform::registryValue(RegistryHive hive, const std::string& key,
                                                          const std::string& valueName) const {
    const HKEY root = rootKey(hive);
    if (!root) return std::nullopt;
    HKEY handle = nullptr;
    if (RegOpenKeyExW(root, widen(key).c_str(), 0, KEY_QUERY_VALUE, &handle) != ERROR_SUCCESS)
        return std::nullopt;

    const std::wstring wideName = widen(valueName);
    std::optional<std::string> result;
    std::vector<wchar_t> buffer(260);
    for (int attempt = 0; attempt < 4; ++attempt) {
        DWORD type = 0;
        // Set anew on each try, because the call overwrites it with the size of the data.
        DWORD bytes = static_cast<DWORD>(buffer.size() * sizeof(wchar_t));
        const LONG rc = RegQueryValueExW(handle, wideName.c_str(), nullptr, &type,
                                         reinterpret_cast<LPBYTE>(buffer.data()), &bytes);
        if (rc == ERROR_MORE_DATA) {
            // The size is in bytes: 600 bytes make 302 units, the extra two covering an odd byte
            // and leaving some room.
            buffer.resize(bytes / sizeof(wchar_t) + 2);
            continue;
        }
        // A value of another type leaves result unset, so the caller sees it as missing.
        if (rc == ERROR_SUCCESS && (type == REG_SZ || type == REG_EXPAND_SZ)) {
            // The stored data need not end with a NUL, or may hold several.
            std::size_t length = std::min<std::size_t>(bytes / sizeof(wchar_t), buffer.size());
            while (length > 0 && buffer[length - 1] == L'\0') --length;
            result = narrow(buffer.data(), length);
        }
        break;
    }
    // Nothing returns between opening the key and this line; keep it so, or the handle leaks.
    RegCloseKey(handle);
    return result;
}

std::string WindowsPlatform::programFolder() const {
    const std::wstring path = modulePath();
    const auto slash = path.find_last_of(L"\\/");
    // Also taken when modulePath failed and returned an empty path; "." then means the current
    // folder.
    if (slash == std::wstring::npos) return ".";
    return narrow(path.data(), slash);
}

std::string WindowsPlatform::programFileName() const {
    const std::wstring path = modulePath();
    const auto slash = path.find_last_of(L"\\/");
    const std::wstring name = slash == std::wstring::npos ? path : path.substr(slash + 1);
    return narrow(name.data(), name.size());
}

}  // namespace mv::host
#endif
