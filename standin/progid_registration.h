// The class-name registration behind --register: "Excel.Application" -> our class id, written
// at start and taken back at exit, leaving the registry as it was found (keys we created are
// deleted, values we overwrote in keys that were there get their old value back).
//
// Windows reads HKCU\Software\Classes through HKEY_CLASSES_ROOT. Wine 8 does not: its
// CLSIDFromProgID looks in HKLM\Software\Classes only (measured), so both roots are written;
// HKLM is best effort, as a normal user may not write it on Windows.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace standin {

class ProgIdRegistration {
  public:
    ProgIdRegistration(const std::wstring& progId, const CLSID& classId,
                       const std::wstring& description);
    ProgIdRegistration(const ProgIdRegistration&) = delete;
    ProgIdRegistration& operator=(const ProgIdRegistration&) = delete;
    ~ProgIdRegistration();

  private:
    struct WrittenKey {
        HKEY root;
        std::wstring path;
        bool created;
        std::optional<std::wstring> previousDefault;  // when the key was there already
    };

    // Creates or opens `path` (its parent must exist) and sets its default value if `value`.
    bool write(HKEY root, const std::wstring& path, const std::optional<std::wstring>& value);

    std::vector<WrittenKey> written_;
};

}  // namespace standin
