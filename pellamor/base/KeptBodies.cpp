#include "pellamor/base/KeptBodies.h"

#include <string>
#include <utility>

#include "pellamor/core/SessionState.h"
#include "pellamor/core/xmlBldr.h"

namespace pellamor {

namespace {

thread_local uint64_t sharedChangesOfThread = 0;
// False while an UnkeptBodies lives on the thread.
thread_local bool keepsWrittenBodies = true;
// How many bodies the thread wrote and did not keep.
thread_local uint64_t unkeptOfThread = 0;

// What a body was written under: the thread's count of shared changes and
// the session's settings that the writers read.
struct Stamp {
  uint64_t sharedChanges = 0;
  automation::Currency fwXMLVersion;
  bool nonUSEdition = false;
  bool australianEdition = false;
  bool personalDataAccess = false;
  const automation::Object* company = nullptr;

  static Stamp Now() {
    const SessionState& session = Session();
    return {sharedChangesOfThread,  session.fwXMLVersionNumber, session.nonUSEdition, session.australianEdition,
            session.personalDataAccess, session.company.get()};
  }
  bool operator==(const Stamp&) const = default;
};

}  // namespace

void NoteSharedChange() noexcept { ++sharedChangesOfThread; }

UnkeptBodies::UnkeptBodies() noexcept
    : keptBefore_(std::exchange(keepsWrittenBodies, false)), unkeptBefore_(unkeptOfThread) {}

bool UnkeptBodies::LeftAnyUnkept() const noexcept { return unkeptOfThread != unkeptBefore_; }

UnkeptBodies::~UnkeptBodies() { keepsWrittenBodies = keptBefore_; }

struct KeptBodies::Kept {
  bool held = false;
  Stamp stamp;
  std::string text;
};

KeptBodies::KeptBodies() noexcept = default;
KeptBodies::~KeptBodies() = default;

// A body's stamp and text span the first two lines of its entry.
void KeptBodies::AskForKept() const noexcept {
  if (!kept_) return;
  const char* const start = reinterpret_cast<const char*>(kept_.get());
  __builtin_prefetch(start);
  __builtin_prefetch(start + 64);
}

void KeptBodies::AskForText(Body body) const noexcept {
  if (!kept_) return;
  const std::string& text = (*kept_)[static_cast<size_t>(body)].text;
  __builtin_prefetch(text.data());
  __builtin_prefetch(text.data() + 64);
}

void KeptBodies::Drop() noexcept {
  kept_.reset();
  NotePassed({});
}

ChecksPassed KeptBodies::KnownToPass() const noexcept {
  const bool sharedStand = sharedPassedAt_ == sharedChangesOfThread;
  return {textsPassed_, partsPassed_ && sharedStand, referencesPassed_ && sharedStand};
}

void KeptBodies::NotePassed(ChecksPassed passed) noexcept {
  sharedPassedAt_ = sharedChangesOfThread;
  textsPassed_ = passed.texts;
  partsPassed_ = passed.parts;
  referencesPassed_ = passed.references;
}

void KeptBodies::Write(Body body, Writer writer, const Record& record, xmlBldr& builder) {
  // Taken before the writer runs: a shared change while it writes (a
  // reference that looks its record up and finds none yet) leaves the body
  // unused next time.
  const Stamp now = Stamp::Now();
  if (kept_) {
    const Kept& kept = (*kept_)[static_cast<size_t>(body)];
    if (kept.held && kept.stamp == now) {
      builder.AppendWritten(kept.text);
      return;
    }
  }
  const size_t start = builder.WrittenLength();
  writer(record, builder);
  if (!keepsWrittenBodies) {
    ++unkeptOfThread;
    return;
  }
  if (!kept_) kept_ = std::make_unique<std::array<Kept, 3>>();
  Kept& kept = (*kept_)[static_cast<size_t>(body)];
  kept.held = true;
  kept.stamp = now;
  kept.text.assign(builder.WrittenSince(start));
}

}  // namespace pellamor
