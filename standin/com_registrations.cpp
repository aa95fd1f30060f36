/*
 * Ties an object's entry in the running object table to the life of a C++ object, through the
 * cookie.
 */
#include "com_registrations.h"

#include <oleauto.h>

#include "exceptions.h"

namespace standin {

ActiveObjectRegistration::ActiveObjectRegistration(IUnknown* object, const CLSID& classId) {
    const HRESULT hr = RegisterActiveObject(object, classId, ACTIVEOBJECT_STRONG, &cookie_);
    // After a throw the destructor does not run, so nothing is revoked.
    if (FAILED(hr)) throw ocutwin::EOleSysError("RegisterActiveObject failed", hr);
}

ActiveObjectRegistration::~ActiveObjectRegistration() {
    RevokeActiveObject(cookie_, nullptr);
}

}  // namespace standin
