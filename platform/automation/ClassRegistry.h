// The class registry: creatable classes by ProgID, as CreateObject finds them.
//
// Registration is process-wide, like the machine-wide registry it stands in
// for; ProgIDs compare without regard to case.
#pragma once

#include <string_view>

#include "platform/automation/Export.h"
#include "platform/automation/Object.h"

namespace pellamor::automation {

using ClassFactory = Ref<Object> (*)();

// Registers (or re-registers) a class under progId.
PELLAMOR_API void RegisterClass(std::string_view progId, ClassFactory factory);
PELLAMOR_API void UnregisterClass(std::string_view progId);
PELLAMOR_API bool IsClassRegistered(std::string_view progId);

// A new object of the class registered under progId; error 429 ("ActiveX
// component can't create object: 'Vendor.Class'"), from "CreateObject",
// when no class is registered under it.
PELLAMOR_API Ref<Object> CreateObject(std::string_view progId);

// The factory for a class created with its default constructor.
template <class T> Ref<Object> Create() { return New<T>(); }

}  // namespace pellamor::automation
