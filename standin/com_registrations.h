// The stand-in's entry in COM's tables, taken back when its owner goes: the Application in the
// running object table (what GetActiveObject finds). No class object: under Wine a killed
// server's class object outlives it and turns away the next one's clients.
#pragma once

#include <windows.h>

#include <objbase.h>

namespace standin {

class ActiveObjectRegistration {
  public:
    // ACTIVEOBJECT_STRONG: the table keeps the object alive. Throws ocutwin::EOleSysError.
    ActiveObjectRegistration(IUnknown* object, const CLSID& classId);
    ActiveObjectRegistration(const ActiveObjectRegistration&) = delete;
    ActiveObjectRegistration& operator=(const ActiveObjectRegistration&) = delete;
    ~ActiveObjectRegistration();

  private:
    DWORD cookie_ = 0;
};

}  // namespace standin
