// What a shared library of the system shows its clients. Every library is
// built with hidden symbols; a class or function declared in a header that a
// client or another library of the system uses is marked PELLAMOR_API, and
// with it its vtable and type information, so that an exception or a
// dynamic_cast crosses the library's edge.
#pragma once

#define PELLAMOR_API __attribute__((visibility("default")))

// A template whose instances name the classes of a library (a member
// function's address, say) would take their visibility from those classes
// and be exported with them; marked PELLAMOR_LOCAL, each library keeps its
// own instances to itself.
#define PELLAMOR_LOCAL __attribute__((visibility("hidden")))
