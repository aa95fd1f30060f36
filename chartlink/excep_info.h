// An EXCEPINFO that frees its strings, whoever filled them in.
#pragma once

#include <ole2.h>

namespace ocutwin {

class ExcepInfo {
  public:
    ExcepInfo() noexcept : info_{} {}
    ExcepInfo(const ExcepInfo&) = delete;
    ExcepInfo& operator=(const ExcepInfo&) = delete;
    ~ExcepInfo();

    EXCEPINFO* get() noexcept { return &info_; }
    // Runs the server's deferred fill-in, if it left one. Only in-process servers can.
    void fillIn() noexcept;

  private:
    EXCEPINFO info_;
};

}  // namespace ocutwin
