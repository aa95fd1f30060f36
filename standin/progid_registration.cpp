#include "progid_registration.h"

#include <objbase.h>

#include "exceptions.h"
#include "system_handles.h"
#include "utf16.h"

namespace standin {

namespace {

std::wstring classIdText(const CLSID& classId) {
    wchar_t text[40] = {};
    StringFromGUID2(classId, text, 40);
    return text;
}

std::optional<std::wstring> defaultValue(HKEY key) {
    DWORD type = 0;
    DWORD bytes = 0;
    if (RegQueryValueExW(key, nullptr, nullptr, &type, nullptr, &bytes) != ERROR_SUCCESS ||
        type != REG_SZ) {
        return std::nullopt;
    }
    std::wstring value(bytes / sizeof(wchar_t) + 1, L'\0');
    if (RegQueryValueExW(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(value.data()),
                         &bytes) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    value.resize(wcsnlen(value.c_str(), value.size()));
    return value;
}

void setDefault(HKEY key, const std::wstring& value) {
    RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
}

// A stand-in that was killed could not take its registration back. Keys that name our own class
// id are ours alone, so they are removed before writing, and the exit then removes everything
// instead of "restoring" a leftover.
void removeLeftovers(HKEY root, const std::wstring& classes, const std::wstring& progId,
                     const std::wstring& clsid) {
    if (const auto key = ocutwin::openRegistryKey(root, classes + L"\\" + progId + L"\\CLSID",
                                                  KEY_QUERY_VALUE)) {
        const auto named = defaultValue(key.get());
        if (named && _wcsicmp(named->c_str(), clsid.c_str()) == 0) {
            RegDeleteTreeW(root, (classes + L"\\" + progId).c_str());
        }
    }
    RegDeleteTreeW(root, (classes + L"\\CLSID\\" + clsid).c_str());
}

// The class name may belong to the real application: its registration is never written over,
// since a stand-in that is killed could not put it back.
void refuseAnotherProgramsName(HKEY root, const std::wstring& classes, const std::wstring& progId,
                               const std::wstring& clsid) {
    const auto key =
        ocutwin::openRegistryKey(root, classes + L"\\" + progId + L"\\CLSID", KEY_QUERY_VALUE);
    if (!key) return;
    const auto named = defaultValue(key.get());
    if (named && _wcsicmp(named->c_str(), clsid.c_str()) != 0) {
        throw ocutwin::Exception("the class name is registered to another program (" +
                                 ocutwin::wideToUtf8(*named) +
                                 "); the stand-in does not replace it");
    }
}

}  // namespace

ProgIdRegistration::ProgIdRegistration(const std::wstring& progId, const CLSID& classId,
                                       const std::wstring& description) {
    const std::wstring classes = L"Software\\Classes";
    const std::wstring clsid = classIdText(classId);
    for (const HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
        refuseAnotherProgramsName(root, classes, progId, clsid);
    }
    bool anyRoot = false;
    for (const HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
        removeLeftovers(root, classes, progId, clsid);
        const bool ok = write(root, classes, std::nullopt) &&
                        write(root, classes + L"\\" + progId, description) &&
                        write(root, classes + L"\\" + progId + L"\\CLSID", clsid) &&
                        write(root, classes + L"\\CLSID", std::nullopt) &&
                        write(root, classes + L"\\CLSID\\" + clsid, description) &&
                        write(root, classes + L"\\CLSID\\" + clsid + L"\\ProgID", progId);
        anyRoot = anyRoot || ok;
    }
    if (!anyRoot) throw ocutwin::Exception("cannot write the class-name registration");
}

ProgIdRegistration::~ProgIdRegistration() {
    for (auto it = written_.rbegin(); it != written_.rend(); ++it) {
        if (it->created) {
            RegDeleteKeyW(it->root, it->path.c_str());
            continue;
        }
        const auto key = ocutwin::openRegistryKey(it->root, it->path, KEY_SET_VALUE);
        if (!key) continue;
        if (it->previousDefault) {
            setDefault(key.get(), *it->previousDefault);
        } else {
            RegDeleteValueW(key.get(), nullptr);
        }
    }
}

bool ProgIdRegistration::write(HKEY root, const std::wstring& path,
                               const std::optional<std::wstring>& value) {
    bool created = false;
    const auto key =
        ocutwin::createRegistryKey(root, path, KEY_QUERY_VALUE | KEY_SET_VALUE, &created);
    if (!key) return false;
    // A key that was there and whose value we leave alone needs nothing at exit.
    if (created || value) {
        written_.push_back({root, path, created, created ? std::nullopt : defaultValue(key.get())});
    }
    if (value) setDefault(key.get(), *value);
    return true;
}

}  // namespace standin
