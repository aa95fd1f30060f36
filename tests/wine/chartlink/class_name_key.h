// Registers a class name for a class id in this prefix for the lifetime of the object, where
// CLSIDFromProgID looks (HKCU and HKLM Software\Classes), and removes exactly the keys it made.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace ocutwin::test {

class ClassNameKey {
  public:
    ClassNameKey(const std::wstring& className, const CLSID& classId);
    ~ClassNameKey();
    ClassNameKey(const ClassNameKey&) = delete;
    ClassNameKey& operator=(const ClassNameKey&) = delete;
    bool written() const { return written_; }

  private:
    struct Made {
        HKEY root;
        std::wstring path;
    };
    bool create(HKEY root, const std::wstring& path, const std::wstring* value);

    std::vector<Made> made_;
    bool written_ = false;
};

}  // namespace ocutwin::test
