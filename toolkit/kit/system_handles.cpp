/*
 * Opens or creates registry keys and returns them as owners that close them; a failure gives an
 * empty owner and the error code is dropped.
 */
#include "system_handles.h"

namespace ocutwin {

RegistryKey openRegistryKey(HKEY root, const std::wstring& path, REGSAM access) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, path.c_str(), 0, access, &key) != ERROR_SUCCESS) return {};
    return RegistryKey(key);
}

RegistryKey createRegistryKey(HKEY root, const std::wstring& path, REGSAM access, bool* created) {
    HKEY key = nullptr;
    DWORD disposition = 0;
    if (RegCreateKeyExW(root, path.c_str(), 0, nullptr, 0, access, nullptr, &key, &disposition) !=
        ERROR_SUCCESS) {
        return {};
    }
    // Written only on success: after a failure the caller's flag keeps its old value.
    if (created) *created = disposition == REG_CREATED_NEW_KEY;
    return RegistryKey(key);
}

}  // namespace ocutwin
