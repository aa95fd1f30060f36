// The IDispatch every automation object of the stand-in is. It checks a call the way a
// type-library driven server does (interface id, member, flags, argument count, named
// arguments) before the member sees it, logs every GetIDsOfNames and Invoke, and counts itself
// among the live objects. An object is only its kind and a table of members, each with the
// functions that answer its get and, if writable, its put.
#pragma once

#include <windows.h>

#include <oaidl.h>

#include <memory>
#include <string>
#include <vector>

#include "com_ptr.h"
#include "live_objects.h"
#include "server_context.h"

namespace standin {

using ocutwin::ComPtr;

struct Member;

// One get or put of a member, as the member's function sees it.
struct Call {
    ServerContext& context;
    const std::shared_ptr<ServerContext>& shared;  // for the objects a get hands out
    const Member& member;
    int chart;  // the object's chart, from 1; 0 for objects above the charts
    // A get: rgvarg as received (last argument first), as many as the member's getArgCount.
    // A put: the one value.
    const VARIANT* args;
    VARIANT* result;  // a get's; may be null
    EXCEPINFO* exception;
    UINT* argError;
};

using MemberFunction = HRESULT (*)(const Call& call);

struct Member {
    const wchar_t* name;
    DISPID id;
    UINT getArgCount;  // positional arguments a get takes
    MemberFunction get;
    MemberFunction put;  // null: the member takes no DISPATCH_PROPERTYPUT
};

struct ObjectType {
    ObjectKind kind;
    std::vector<Member> members;
};

// A new object of that type with one reference owned by the returned pointer. `type` outlives
// every object made of it.
ComPtr<IDispatch> makeDispatchObject(std::shared_ptr<ServerContext> context, const ObjectType& type,
                                     int chart = 0);

// Fills an EXCEPINFO the way a server must across processes: strings set here, no deferred
// fill-in. Returns DISP_E_EXCEPTION.
HRESULT raiseException(EXCEPINFO* info, const std::wstring& description);

// The argument coerced to VT_I4 as a server coerces (VT_I2, VT_R8 rounded, numeric text);
// on failure the coercion's HRESULT with *argError set to `position` (its rgvarg index).
HRESULT intArgument(const VARIANT& arg, UINT position, int& out, UINT* argError);

// Hands `object` to the caller's result, if the caller asked for one.
void returnObject(VARIANT* result, ComPtr<IDispatch> object);

}  // namespace standin
