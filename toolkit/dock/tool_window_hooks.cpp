#include "tool_window_hooks.h"

#include "callback_guard.h"
#include "exceptions.h"
#include "system_handles.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace ocutwin {

namespace {

// A hook of this thread's.
HookHandle threadHook(int type, HOOKPROC proc) {
    HookHandle hook(SetWindowsHookExW(type, proc, nullptr, GetCurrentThreadId()));
    if (!hook) throw Exception("SetWindowsHookEx failed");
    return hook;
}

LRESULT CALLBACK cbtProc(int code, WPARAM wp, LPARAM lp);
LRESULT CALLBACK getMessageProc(int code, WPARAM wp, LPARAM lp);

// At namespace scope, not nested in Registry: Clang does not count a nested class with member
// initializers as default-constructible inside its enclosing class, so optional::emplace fails.
struct Hooks {
    HookHandle cbt = threadHook(WH_CBT, &cbtProc);
    HookHandle getMessage = threadHook(WH_GETMESSAGE, &getMessageProc);
};

struct Registry {
    std::vector<ToolWindowFilter*> filters;
    // Installed with the first filter, removed with the last.
    std::optional<Hooks> hooks;
};

Registry& registry() {
    static Registry r;
    return r;
}

// A copy, so that a filter may register or unregister filters while we walk them.
std::vector<ToolWindowFilter*> filters() {
    return registry().filters;
}

LRESULT CALLBACK cbtProc(int code, WPARAM wp, LPARAM lp) {
    if (code == HCBT_SETFOCUS || code == HCBT_ACTIVATE) {
        // The guard is there because a C++ exception must not leave through the system's call into
        // the hook.
        const bool block = guardCallback(false, [&] {
            const HWND target = reinterpret_cast<HWND>(wp);
            for (ToolWindowFilter* f : filters()) {
                if (code == HCBT_SETFOCUS ? f->blocksFocus(target, reinterpret_cast<HWND>(lp))
                                          : f->blocksActivation(target)) {
                    return true;
                }
            }
            return false;
        });
        // A nonzero result makes Windows drop the focus change or activation; the hooks further
        // down the chain are not asked.
        if (block) return 1;
    }
    return CallNextHookEx(nullptr, code, wp, lp);
}

LRESULT CALLBACK getMessageProc(int code, WPARAM wp, LPARAM lp) {
    // A peek that leaves the message in the queue shows it again later, so acting on it here would
    // handle one key twice.
    if (code == HC_ACTION && wp == PM_REMOVE) {
        MSG& msg = *reinterpret_cast<MSG*>(lp);
        guardCallback(0, [&] {
            for (ToolWindowFilter* f : filters()) {
                if (f->filterMessage(msg)) {
                    // The hook cannot take the message away, so it becomes a WM_NULL, which the
                    // loop dispatches without effect.
                    msg.message = WM_NULL;
                    msg.wParam = 0;
                    msg.lParam = 0;
                    break;
                }
            }
            return 0;
        });
    }
    return CallNextHookEx(nullptr, code, wp, lp);
}

}  // namespace

bool toolWindowHooksInstalled() {
    return registry().hooks.has_value();
}

ScopedToolWindowFilter::ScopedToolWindowFilter(ToolWindowFilter& filter) : filter_(filter) {
    Registry& r = registry();
    // If this throws, the filter has not been added yet and the registry is unchanged.
    if (!r.hooks) r.hooks.emplace();
    r.filters.push_back(&filter_);
}

ScopedToolWindowFilter::~ScopedToolWindowFilter() {
    Registry& r = registry();
    r.filters.erase(std::remove(r.filters.begin(), r.filters.end(), &filter_), r.filters.end());
    if (r.filters.empty()) r.hooks.reset();
}

}  // namespace ocutwin
