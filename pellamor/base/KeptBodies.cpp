#include "pellamor/base/KeptBodies.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "pellamor/base/CacheLines.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/core/xmlBldr.h"

namespace pellamor {

// The thread's counts that kept bodies and verdicts stand against.
struct BodyCounts {
  uint64_t sharedChanges = 0;
};

namespace {

thread_local BodyCounts countsOfThread;

BodyStamp StampOf(const BodyCounts& counts, const SessionState& session) {
  return {counts.sharedChanges,       session.fwXMLVersionNumber, session.nonUSEdition, session.australianEdition,
          session.personalDataAccess, session.company.get()};
}

// How much of a body's text a walk asks for ahead of joining it.
constexpr size_t kTextAskedFor = 2048;

}  // namespace

BodyState BodyState::OfThread() noexcept { return {countsOfThread, Session()}; }

void NoteSharedChange() noexcept { ++countsOfThread.sharedChanges; }

// A body's text is a block of its own, or a part of the request it was
// written into, whose block the bodies kept from it share. The entries of a
// record's kinds are a chain, the first kept at its head.
struct KeptBodies::Kept {
  Body body = Body::Add;
  BodyStamp stamp;
  std::shared_ptr<const char[]> block;
  size_t length = 0;
  std::unique_ptr<Kept> next;

  std::string_view Text() const noexcept { return {block.get(), length}; }
};

KeptBodies::Kept* KeptBodies::Find(Body body) const noexcept {
  Kept* kept = kept_.get();
  while (kept && kept->body != body) kept = kept->next.get();
  return kept;
}

KeptBodies::KeptBodies() noexcept = default;
KeptBodies::~KeptBodies() = default;

// A body's stamp and text span the first two lines of its entry.
void KeptBodies::AskForKept() const noexcept {
  if (!kept_) return;
  const char* const start = reinterpret_cast<const char*>(kept_.get());
  __builtin_prefetch(start);
  __builtin_prefetch(start + 64);
}

// Every line of the text up to kTextAskedFor bytes: the texts of a walk lie
// apart in the heap, and the processor's own prefetch, which follows a
// stream only after its first misses, would take each body's first lines at
// the full price of memory. A longer body's rest follows as a stream.
void KeptBodies::AskForText(Body body) const noexcept {
  const Kept* kept = Find(body);
  if (!kept) return;
  const std::string_view text = kept->Text();
  AskForLines(text.data(), std::min(text.size(), kTextAskedFor));
}

void KeptBodies::Drop() noexcept {
  kept_.reset();
  passed_ = {};
}

ChecksPassed KeptBodies::KnownToPass(const BodyState& state) const noexcept {
  const bool sharedStand = sharedPassedAt_ == state.counts_->sharedChanges;
  return {passed_.texts, passed_.parts && sharedStand, passed_.references && sharedStand};
}

void KeptBodies::NotePassed(ChecksPassed passed, const BodyState& state) noexcept {
  sharedPassedAt_ = state.counts_->sharedChanges;
  passed_ = passed;
}

void KeptBodies::Write(Body body, Writer writer, const Record& record, xmlBldr& builder, const BodyState& state,
                       Unkept* unkept) {
  // Taken before the writer runs: a shared change while it writes (a
  // reference that looks its record up and finds none yet) leaves the body
  // unused next time.
  const BodyStamp now = StampOf(*state.counts_, *state.session_);
  if (const Kept* kept = Find(body)) {
    if (kept->stamp == now) {
      builder.AppendWritten(kept->Text());
      if (unkept) *unkept = {};
      return;
    }
  }
  const size_t start = builder.WrittenLength();
  writer(record, builder);
  const std::string_view text = builder.WrittenSince(start);
  if (unkept)
    *unkept = {body, true, start, text.size(), now};
  else
    Keep(body, now, text, nullptr);
}

bool KeptBodies::Keep(const Unkept& written, const WrittenInto& into, const BodyState& state) {
  if (!written.written) return true;
  if (written.stamp != StampOf(*state.counts_, *state.session_)) return false;
  Keep(written.body, written.stamp, into.text.substr(written.start, written.length), into.shared);
  return true;
}

void KeptBodies::Keep(Body body, const BodyStamp& stamp, std::string_view text,
                      const std::shared_ptr<const char[]>& shared) {
  Kept* found = Find(body);
  if (!found) {
    auto added = std::make_unique<Kept>();
    added->body = body;
    added->next = std::move(kept_);
    kept_ = std::move(added);
    found = kept_.get();
  }
  Kept& kept = *found;
  kept.stamp = stamp;
  kept.length = text.size();
  if (shared) {
    kept.block = std::shared_ptr<const char[]>(shared, text.data());
    return;
  }
  std::shared_ptr<char[]> own = std::make_shared_for_overwrite<char[]>(text.size());
  std::memcpy(own.get(), text.data(), text.size());
  kept.block = std::move(own);
}

}  // namespace pellamor
