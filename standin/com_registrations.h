// The stand-in's entries in COM's tables, each taken back when its owner goes: the
// Application in the running object table (what GetActiveObject finds) and the class object
// (what CoCreateInstance would find).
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

class ClassObjectRegistration {
  public:
    // Best effort: a failure leaves nothing registered and is not an error.
    ClassObjectRegistration(IUnknown* factory, const CLSID& classId);
    ClassObjectRegistration(const ClassObjectRegistration&) = delete;
    ClassObjectRegistration& operator=(const ClassObjectRegistration&) = delete;
    ~ClassObjectRegistration();

    bool registered() const { return registered_; }

  private:
    DWORD cookie_ = 0;
    bool registered_ = false;
};

// COM for this thread, single-threaded apartment: constructed first, destroyed last.
class ComApartment {
  public:
    ComApartment();
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;
    ~ComApartment();
};

}  // namespace standin
