// A public variable of a class of the type library: a field whose get returns
// and whose let stores the value unchanged, as Name() and SetName(value).
//
//   class fwDatabase : public automation::Object {
//   public:
//     OMBRISE_PUBLIC_VARIABLE(std::string, SyncFolderID);
//
// The field itself is private and named Name_; the declarations after the
// macro are public again.
#pragma once

#include <utility>

#define OMBRISE_PUBLIC_VARIABLE(Type, Name)                                                        \
  const Type& Name() const noexcept { return Name##_; }                                            \
  void Set##Name(Type value) { Name##_ = std::move(value); }                                       \
                                                                                                   \
private:                                                                                           \
  Type Name##_{};                                                                                  \
                                                                                                   \
public:                                                                                            \
  static_assert(true, "a public variable ends with a semicolon")
