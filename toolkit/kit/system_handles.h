// Owners of the other handles the system hands out, each released by one call: a windows hook
// (UnhookWindowsHookEx), a registry key (RegCloseKey) and memory the system allocated for us
// (LocalFree: FormatMessage's buffer, CommandLineToArgvW's array).
#pragma once

#include <windows.h>

#include <string>

#include "unique_handle.h"

namespace ocutwin {

struct Unhook {
    void operator()(HHOOK hook) const noexcept { UnhookWindowsHookEx(hook); }
};

// SetWindowsHookEx; UnhookWindowsHookEx.
using HookHandle = UniqueOwner<HHOOK, Unhook>;

struct CloseRegistryKey {
    void operator()(HKEY key) const noexcept { RegCloseKey(key); }
};

// RegOpenKeyEx or RegCreateKeyEx; RegCloseKey.
using RegistryKey = UniqueOwner<HKEY, CloseRegistryKey>;

// The key under root with that access; none when it cannot be opened.
RegistryKey openRegistryKey(HKEY root, const std::wstring& path, REGSAM access);
// The key, made when missing; none when that fails. `created` says whether it was made.
RegistryKey createRegistryKey(HKEY root, const std::wstring& path, REGSAM access,
                              bool* created = nullptr);

struct FreeLocal {
    void operator()(void* memory) const noexcept { LocalFree(memory); }
};

// Memory the system allocated with LocalAlloc for the caller; LocalFree.
template <typename T>
using LocalMemory = UniqueOwner<T*, FreeLocal>;

}  // namespace ocutwin
