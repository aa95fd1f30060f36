/*
 * Writes the process id to a side file and moves that over the requested path. A failed create or
 * move throws, and a failed move deletes the side file first.
 */
#include "ready_file.h"

#include <windows.h>

#include "exceptions.h"
#include "unique_handle.h"

namespace standin {

void writeReadyFile(const std::wstring& path) {
    // Written beside and renamed into place, so a reader never sees a half-written file.
    const std::wstring partial = path + L".partial";
    {
        // Opened with share mode 0, so the inner block must end and close the handle before
        // MoveFileExW can rename the file.
        ocutwin::UniqueHandle file(CreateFileW(partial.c_str(), GENERIC_WRITE, 0, nullptr,
                                               CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file) throw ocutwin::Exception("cannot write the ready file");
        const std::string text = "pid=" + std::to_string(GetCurrentProcessId()) + "\n";
        DWORD written = 0;
        WriteFile(file.get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    }
    if (!MoveFileExW(partial.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        DeleteFileW(partial.c_str());
        throw ocutwin::Exception("cannot write the ready file");
    }
}

}  // namespace standin
