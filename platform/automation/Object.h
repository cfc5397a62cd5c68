// Reference-counted objects: the stand-in for COM's IUnknown.
//
// An object lives as long as some Ref holds it and is destroyed the moment
// the last one lets go, so a component's clean-up runs at a known point, as
// it did under COM. Owners hold their parts by Ref; a back-pointer (a line to
// its transaction, a record to its collection) is a WeakRef, so that no
// cycle keeps a tree alive.
#pragma once

#include <atomic>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "platform/automation/Export.h"

namespace pellamor::automation {

class MemberTable;
class WeakControl;
class Object;
namespace detail {
PELLAMOR_API WeakControl* AcquireWeakControl(const Object& target);
}

class PELLAMOR_API Object {
public:
  Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  void AddRef() const noexcept { refs_.fetch_add(1, std::memory_order_relaxed); }
  void Release() const noexcept;
  uint32_t RefCount() const noexcept { return refs_.load(std::memory_order_relaxed); }
  // Whether a weak reference was ever taken to the object: one may still be held.
  bool WeaklyReferenced() const noexcept { return weak_.load(std::memory_order_acquire) != nullptr; }

  // The late-bound face of the object (its members in slot order); null for
  // objects that are reached only from C++.
  virtual const MemberTable* Members() const noexcept { return nullptr; }

protected:
  virtual ~Object();

private:
  friend class WeakControl;
  friend WeakControl* detail::AcquireWeakControl(const Object& target);
  mutable std::atomic<uint32_t> refs_{0};
  mutable std::atomic<WeakControl*> weak_{nullptr};

  WeakControl* Control() const;
};

// Shared between an object and its weak references; outlives the object
// until the last weak reference lets go.
class PELLAMOR_API WeakControl {
public:
  explicit WeakControl(const Object* target) : target_(target) {}

  // The target with one more strong reference, or null when it is gone.
  const Object* Lock() const noexcept;
  void AddWeak() noexcept { weaks_.fetch_add(1, std::memory_order_relaxed); }
  void ReleaseWeak() noexcept;

private:
  friend class Object;
  const Object* target_;
  std::atomic<uint32_t> weaks_{1};  // the target's own hold counts as one
};

template <class T> class Ref {
public:
  Ref() noexcept = default;
  Ref(std::nullptr_t) noexcept {}
  Ref(T* p) noexcept : p_(p) {
    if (p_) p_->AddRef();
  }
  Ref(const Ref& other) noexcept : Ref(other.p_) {}
  Ref(Ref&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) noexcept : Ref(other.get()) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(Ref<U>&& other) noexcept : p_(other.Detach()) {}
  ~Ref() { reset(); }

  Ref& operator=(Ref other) noexcept {
    std::swap(p_, other.p_);
    return *this;
  }

  void reset() noexcept {
    if (T* p = std::exchange(p_, nullptr)) p->Release();
  }
  T* get() const noexcept { return p_; }
  T* operator->() const noexcept { return p_; }
  T& operator*() const noexcept { return *p_; }
  explicit operator bool() const noexcept { return p_ != nullptr; }

  // Gives up the reference without releasing it.
  T* Detach() noexcept { return std::exchange(p_, nullptr); }

  // The object through another of its interfaces (QueryInterface); null when
  // it does not implement U.
  template <class U> Ref<U> As() const noexcept { return Ref<U>(dynamic_cast<U*>(p_)); }

  friend bool operator==(const Ref& a, const Ref& b) noexcept { return a.p_ == b.p_; }
  friend bool operator==(const Ref& a, std::nullptr_t) noexcept { return a.p_ == nullptr; }

private:
  T* p_ = nullptr;
};

// Creates an object and hands out its first reference.
template <class T, class... Args> Ref<T> New(Args&&... args) {
  return Ref<T>(new T(std::forward<Args>(args)...));
}

// A non-owning reference that knows when its target has gone.
template <class T> class WeakRef {
public:
  WeakRef() noexcept = default;
  WeakRef(T* target) : control_(target ? Acquire(target) : nullptr), target_(target) {}
  WeakRef(const Ref<T>& target) : WeakRef(target.get()) {}
  WeakRef(const WeakRef& other) noexcept : control_(other.control_), target_(other.target_) {
    if (control_) control_->AddWeak();
  }
  WeakRef& operator=(WeakRef other) noexcept {
    std::swap(control_, other.control_);
    std::swap(target_, other.target_);
    return *this;
  }
  ~WeakRef() {
    if (control_) control_->ReleaseWeak();
  }

  // A strong reference to the target, or null when it has gone.
  Ref<T> Lock() const noexcept {
    if (!control_ || !control_->Lock()) return nullptr;
    Ref<T> strong(target_);
    target_->Release();  // drop the reference that Lock took
    return strong;
  }
  bool Expired() const noexcept { return !Lock(); }

private:
  static WeakControl* Acquire(T* target);

  WeakControl* control_ = nullptr;
  T* target_ = nullptr;
};

template <class T> WeakControl* WeakRef<T>::Acquire(T* target) {
  return detail::AcquireWeakControl(*target);
}

}  // namespace pellamor::automation
