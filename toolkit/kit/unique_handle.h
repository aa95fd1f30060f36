// Sole owners of handles: movable, not copyable, released once on reset or destruction, by a
// single call (CloseHandle, DeleteDC, DeleteObject) or through the value the handle came from
// (ReleaseDC with its window). UniqueHandle holds a kernel
// HANDLE (file, event, process, thread); INVALID_HANDLE_VALUE, what CreateFile returns on
// failure, is held as no handle.
#pragma once

#include <windows.h>

#include <utility>

namespace ocutwin {

// A handle that goes back through the value it came from: a window's DC to that window
// (ReleaseDC), a DC's previous object into that DC (SelectObject). Release{}(context, handle).
template <typename Context, typename Handle, typename Release>
class BoundOwner {
  public:
    BoundOwner() = default;
    BoundOwner(Context context, Handle handle) noexcept
        : context_(handle ? context : Context{}), handle_(handle) {}
    BoundOwner(BoundOwner&& other) noexcept
        : context_(std::exchange(other.context_, Context{})),
          handle_(std::exchange(other.handle_, nullptr)) {}
    BoundOwner& operator=(BoundOwner&& other) noexcept {
        if (this != &other) {
            reset();
            context_ = std::exchange(other.context_, Context{});
            handle_ = std::exchange(other.handle_, nullptr);
        }
        return *this;
    }
    BoundOwner(const BoundOwner&) = delete;
    BoundOwner& operator=(const BoundOwner&) = delete;
    ~BoundOwner() { reset(); }

    Handle get() const noexcept { return handle_; }
    explicit operator bool() const noexcept { return handle_ != nullptr; }
    void reset() noexcept {
        if (handle_) Release{}(context_, std::exchange(handle_, nullptr));
        context_ = Context{};
    }
    // Gives the handle up without releasing it: whoever takes it releases it (the same way).
    Handle release() noexcept {
        context_ = Context{};
        return std::exchange(handle_, nullptr);
    }

  private:
    Context context_{};
    Handle handle_ = nullptr;
};

// The common case: a handle a single call gives back, with no value to go back through.
struct NoContext {};
template <typename Release>
struct ReleaseAlone {
    template <typename Handle>
    void operator()(NoContext, Handle handle) const noexcept {
        Release{}(handle);
    }
};

template <typename Handle, typename Release>
class UniqueOwner : public BoundOwner<NoContext, Handle, ReleaseAlone<Release>> {
  public:
    UniqueOwner() = default;
    explicit UniqueOwner(Handle handle) noexcept
        : BoundOwner<NoContext, Handle, ReleaseAlone<Release>>(NoContext{}, handle) {}
};

struct CloseKernelHandle {
    void operator()(HANDLE h) const noexcept { CloseHandle(h); }
};

class UniqueHandle : public UniqueOwner<HANDLE, CloseKernelHandle> {
  public:
    UniqueHandle() = default;
    explicit UniqueHandle(HANDLE h) noexcept
        : UniqueOwner(h == INVALID_HANDLE_VALUE ? nullptr : h) {}
};

}  // namespace ocutwin
