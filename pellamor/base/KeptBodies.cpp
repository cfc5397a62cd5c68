#include "pellamor/base/KeptBodies.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <new>
#include <string>

#include "pellamor/base/CacheLines.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/core/xmlBldr.h"
#include "platform/system/Memory.h"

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

// A shared room's blocks: small ones, which the allocator takes from the room
// it reuses, as long as the room has kept less than the allocator maps
// afresh, so that a save of thousands of records asks for no memory that a
// save before it gave back; then blocks that the allocator maps afresh as
// large pages. A text longer than a quarter of the block it would start
// takes a block of its own, so that no block is left more than a quarter
// empty behind a long text.
constexpr size_t kSmallBlock = size_t{64} << 10;
constexpr size_t kLargeBlock = winsys::kLargePagesBlock;

// A block of text's own, holding a copy of it.
std::shared_ptr<const char[]> OwnCopy(std::string_view text) {
  std::shared_ptr<char[]> own = std::make_shared_for_overwrite<char[]>(text.size());
  std::memcpy(own.get(), text.data(), text.size());
  return own;
}

}  // namespace

BodyState BodyState::OfThread() noexcept { return {countsOfThread, Session()}; }

void NoteSharedChange() noexcept { ++countsOfThread.sharedChanges; }

// A body's text is a block of its own, or a part of a block that other
// bodies share: the request it was written into, or a walk's room, which
// holds the entry too, just before the text. The entries of a record's kinds
// are a chain, the last kept at its head.
struct KeptBodies::Kept {
  Body body = Body::Add;
  // Whether the entry stands in its text's block, which it then lets go of
  // as it goes, last.
  bool inRoom = false;
  BodyStamp stamp;
  std::shared_ptr<const char[]> text;
  size_t length = 0;
  Entry next;

  std::string_view Text() const noexcept { return {text.get(), length}; }
};

void KeptBodies::Forget::operator()(Kept* kept) const noexcept {
  if (!kept->inRoom) {
    delete kept;
    return;
  }
  const std::shared_ptr<const char[]> block = std::move(kept->text);
  kept->~Kept();
}

KeptBodies::SharedRoom::SharedRoom() noexcept = default;
KeptBodies::SharedRoom::~SharedRoom() = default;

size_t KeptBodies::SharedRoom::NextBlockLength() const noexcept {
  return held_ < winsys::kMappedAfresh ? kSmallBlock : kLargeBlock;
}

size_t KeptBodies::SharedRoom::EntryStart() const noexcept {
  constexpr uintptr_t kAlignment = alignof(std::max_align_t);
  const uintptr_t at = reinterpret_cast<uintptr_t>(block_.get()) + used_;
  return used_ + static_cast<size_t>((kAlignment - at % kAlignment) % kAlignment);
}

KeptBodies::SharedRoom::Held KeptBodies::SharedRoom::Hold(std::string_view text, size_t entry) {
  size_t start = EntryStart();
  if (!block_ || start + entry + text.size() > length_) {
    const size_t next = NextBlockLength();
    if (entry + text.size() > next / 4) {
      held_ += text.size();
      return {nullptr, OwnCopy(text)};
    }
    block_ = winsys::MappedBlock(next);
    length_ = next;
    used_ = 0;
    start = EntryStart();
  }
  char* const at = block_.get() + start + entry;
  std::memcpy(at, text.data(), text.size());
  used_ = start + entry + text.size();
  held_ += entry + text.size();
  return {block_.get() + start, {block_, at}};
}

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
                       Keeping keeping) {
  // Taken before the writer runs: a shared change while it writes (a
  // reference that looks its record up and finds none yet) leaves the body
  // unused next time.
  const BodyStamp now = StampOf(*state.counts_, *state.session_);
  if (const Kept* kept = Find(body)) {
    if (kept->stamp == now) {
      builder.AppendWritten(kept->Text());
      if (keeping.unkept_) *keeping.unkept_ = {};
      return;
    }
  }
  const size_t start = builder.WrittenLength();
  writer(record, builder);
  const std::string_view text = builder.WrittenSince(start);
  if (keeping.unkept_)
    *keeping.unkept_ = {body, true, start, text.size(), now};
  else if (keeping.room_)
    KeepIn(*keeping.room_, body, now, text);
  else
    Keep(body, now, OwnCopy(text), text.size());
}

bool KeptBodies::Keep(const Unkept& written, const WrittenInto& into, const BodyState& state) {
  if (!written.written) return true;
  if (written.stamp != StampOf(*state.counts_, *state.session_)) return false;
  const std::string_view text = into.text.substr(written.start, written.length);
  Keep(written.body, written.stamp,
       into.shared ? std::shared_ptr<const char[]>(into.shared, text.data()) : OwnCopy(text), text.size());
  return true;
}

void KeptBodies::Keep(Body body, const BodyStamp& stamp, std::shared_ptr<const char[]> text, size_t length) {
  Keep(Entry(new Kept{body, false, stamp, std::move(text), length, nullptr}));
}

void KeptBodies::KeepIn(SharedRoom& room, Body body, const BodyStamp& stamp, std::string_view text) {
  SharedRoom::Held held = room.Hold(text, sizeof(Kept));
  if (!held.entry) return Keep(body, stamp, std::move(held.text), text.size());
  Keep(Entry(new (held.entry) Kept{body, true, stamp, std::move(held.text), text.size(), nullptr}));
}

void KeptBodies::Keep(Entry added) {
  for (Entry* at = &kept_; *at; at = &(*at)->next) {
    if ((*at)->body != added->body) continue;
    *at = std::move((*at)->next);
    break;
  }
  added->next = std::move(kept_);
  kept_ = std::move(added);
}

}  // namespace pellamor
