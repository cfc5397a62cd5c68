/*
 * Deletes an object with its last strong count, while a separately counted control block, made on
 * first weak use, can remain to report the target gone.
 */
#include "platform/automation/Object.h"

namespace pellamor::automation {

void Object::Release() const noexcept {
  if (refs_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
}

Object::~Object() {
  if (WeakControl* control = weak_.load(std::memory_order_acquire)) {
    control->target_ = nullptr;
    // Drops the object's own hold: with two weak references left, the count goes from 3 to 2 and
    // the block stays.
    control->ReleaseWeak();
  }
}

WeakControl* Object::Control() const {
  WeakControl* control = weak_.load(std::memory_order_acquire);
  if (control) return control;
  auto* created = new WeakControl(this);
  // If another thread installed a block first, the failed exchange loads it into control and the
  // spare is deleted.
  if (weak_.compare_exchange_strong(control, created, std::memory_order_acq_rel)) return created;
  delete created;
  return control;
}

const Object* WeakControl::Lock() const noexcept {
  const Object* target = target_;
  if (!target) return nullptr;
  uint32_t refs = target->refs_.load(std::memory_order_relaxed);
  // Zero is never raised, so a dying object is not revived; a failed exchange reloads refs.
  while (refs != 0) {
    if (target->refs_.compare_exchange_weak(refs, refs + 1, std::memory_order_acq_rel)) return target;
  }
  return nullptr;  // being destroyed
}

void WeakControl::ReleaseWeak() noexcept {
  if (weaks_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
}

namespace detail {
WeakControl* AcquireWeakControl(const Object& target) {
  WeakControl* control = target.Control();
  control->AddWeak();
  return control;
}
}  // namespace detail

}  // namespace pellamor::automation
