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
    // Runs the deferred fill-in that `answeredBy` left, only where the routine can be ours: the
    // object lives in this process (no proxy) and the address lies in a module loaded here.
    // Through a proxy the address is one in the server's process, passed on as it stands; the
    // record is then taken as it came.
    void fillIn(IUnknown& answeredBy) noexcept;

  private:
    EXCEPINFO info_;
};

}  // namespace ocutwin
