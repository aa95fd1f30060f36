// The dock and the tool window as the form text names them: the form loader's standard kinds
// and these two. A form with a dock loads with this table.
#pragma once

#include "form_kinds.h"

namespace ocutwin {

const FormKinds& dockFormKinds();

}  // namespace ocutwin
