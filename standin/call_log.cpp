/*
 * Opens a file for appending and writes each line, newline included, with one WriteFile call.
 */
#include "call_log.h"

#include "exceptions.h"

namespace standin {

// The sharing flags let others read, write or delete the file while it is open.
CallLog::CallLog(const std::wstring& path)
    : file_(CreateFileW(path.c_str(), FILE_APPEND_DATA,
                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                        OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr)) {
    if (!file_) throw ocutwin::Exception("cannot open the log file");
}

void CallLog::line(std::string_view text) const {
    if (!file_) return;
    std::string out(text);
    out += '\n';
    DWORD written = 0;
    WriteFile(file_.get(), out.data(), static_cast<DWORD>(out.size()), &written, nullptr);
}

}  // namespace standin
