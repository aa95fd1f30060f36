/*
 * Finds, loads and locks a named RCDATA resource, then copies its bytes by their stated size, with
 * no terminator needed; a null module means the executable, and failure at any step raises
 * EResNotFound.
 */
#include "form_resource.h"

#include "exceptions.h"
#include "utf16.h"

namespace ocutwin {

std::string loadFormResource(const std::wstring& name, HMODULE module) {
    if (!module) module = GetModuleHandleW(nullptr);
    const HRSRC found = FindResourceW(module, name.c_str(), MAKEINTRESOURCEW(10) /* RT_RCDATA */);
    const HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    if (!bytes) throw EResNotFound("Resource " + wideToUtf8(name) + " not found");
    return std::string(static_cast<const char*>(bytes), SizeofResource(module, found));
}

}  // namespace ocutwin
