// Commands a test sends at run time (WM_COPYDATA, UTF-8 text): raise, refuse-puts on|off,
// delay-ms N, set CHART ROTATION ELEVATION, read CHART:PROP=VALUE, read clear, hang MEMBER,
// go-on, raise-on MEMBER, report, quit.
#pragma once

#include <string_view>

#include "server_context.h"

namespace standin {

// What a command needs from the window.
class ControlActions {
  public:
    virtual void raise() = 0;
    virtual void quit() = 0;

  protected:
    ~ControlActions() = default;
};

// Returns false, changing nothing, for a command that is unknown or malformed.
bool runControlCommand(std::string_view command, ServerContext& context, ControlActions& actions);

}  // namespace standin
