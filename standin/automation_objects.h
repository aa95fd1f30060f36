// The object path a client walks: Application.ActiveSheet -> Worksheet.ChartObjects(i) ->
// ChartObject.Chart -> Chart.Rotation / Chart.Elevation. Every get of an object hands out a
// fresh wrapper, as the real application does.
#pragma once

#include <oaidl.h>

#include <memory>

#include "com_ptr.h"
#include "server_context.h"

namespace standin {

using ocutwin::ComPtr;

ComPtr<IDispatch> makeApplication(std::shared_ptr<ServerContext> context);

}  // namespace standin
