/*
 * Creates the class name key and its CLSID subkey under each of the two roots and notes in made_
 * the keys that did not exist before. The destructor walks that list backwards.
 */
#include "class_name_key.h"

#include <objbase.h>

namespace ocutwin::test {

ClassNameKey::ClassNameKey(const std::wstring& className, const CLSID& classId) {
    wchar_t id[40] = {};
    StringFromGUID2(classId, id, 40);
    const std::wstring idText = id;
    const std::wstring classes = L"Software\\Classes\\";
    for (const HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
        // The parent comes first; one root where both steps succeed is enough for written().
        const bool ok = create(root, classes + className, nullptr) &&
                        create(root, classes + className + L"\\CLSID", &idText);
        written_ = written_ || ok;
    }
}

ClassNameKey::~ClassNameKey() {
    // Newest first, because RegDeleteKeyW refuses a key that still has subkeys.
    for (auto it = made_.rbegin(); it != made_.rend(); ++it)
        RegDeleteKeyW(it->root, it->path.c_str());
}

bool ClassNameKey::create(HKEY root, const std::wstring& path, const std::wstring* value) {
    HKEY key = nullptr;
    DWORD disposition = 0;
    if (RegCreateKeyExW(root, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                        &disposition) != ERROR_SUCCESS)
        return false;
    // Noted before the value is written, so the key goes even if that write fails.
    if (disposition == REG_CREATED_NEW_KEY) made_.push_back({root, path});
    bool ok = true;
    if (value)
        ok = RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value->c_str()),
                            static_cast<DWORD>((value->size() + 1) * sizeof(wchar_t))) ==
             ERROR_SUCCESS;
    RegCloseKey(key);
    return ok;
}

}  // namespace ocutwin::test
