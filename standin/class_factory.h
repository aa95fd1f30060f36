// A class object for our class id, so that a client's CoCreateInstance (local server) reaches
// the running stand-in: it hands out the one Application object, never a second instance.
#pragma once

#include <unknwn.h>

#include "com_ptr.h"

namespace standin {

ComPtr<IClassFactory> makeApplicationFactory(ComPtr<IUnknown> application);

}  // namespace standin
