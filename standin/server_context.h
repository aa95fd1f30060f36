// What every automation object shares. Each object holds it by shared_ptr, so whatever order COM
// releases objects in at shutdown, the log and the sheet outlive the last of them.
#pragma once

#include <memory>

#include "call_log.h"
#include "live_objects.h"
#include "sheet_state.h"

namespace standin {

struct ServerContext {
    ServerContext(const Options& options, CallLog callLog)
        : log(std::move(callLog)), live(log), sheet(options) {}
    ServerContext(const ServerContext&) = delete;  // `live` refers to `log`
    ServerContext& operator=(const ServerContext&) = delete;

    CallLog log;
    LiveObjects live;
    SheetState sheet;
};

}  // namespace standin
