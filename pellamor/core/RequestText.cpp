#include "pellamor/core/RequestText.h"

#include <algorithm>
#include <cstdint>
#include <mutex>

#include "platform/system/Memory.h"

namespace pellamor {

// The block of the last shared text that its holders let go of, kept while
// the text it was shared from lives; of two, the larger.
struct RequestText::Returned {
  std::mutex mutex;
  std::string text;

  void GiveBack(std::string&& given) noexcept {
    std::string smaller = std::move(given);
    const std::lock_guard lock(mutex);
    if (smaller.capacity() > text.capacity()) text.swap(smaller);
  }
  // The text given back, if its block holds `length` and more than `held`.
  std::string Take(size_t length, size_t held) noexcept {
    const std::lock_guard lock(mutex);
    if (text.capacity() < length || text.capacity() <= held) return {};
    return std::exchange(text, {});
  }
};

std::shared_ptr<const std::string> RequestText::Share() {
  if (!returned_) returned_ = std::make_shared<Returned>();
  auto shared = std::make_unique<std::string>(Take());
  // Its holders may let go of it on any thread, after this text is gone.
  return {shared.release(), [back = std::weak_ptr<Returned>(returned_)](const std::string* gone) {
            std::unique_ptr<std::string> owned(const_cast<std::string*>(gone));
            if (const std::shared_ptr<Returned> returned = back.lock()) returned->GiveBack(std::move(*owned));
          }};
}

namespace {

// The room filled at a time.
constexpr size_t kStep = 2048;

// Asks the processor's cache for the lines of [from, to) to be written.
void AskForWriting(char* from, const char* to) noexcept {
  constexpr size_t kCacheLineBytes = 64;
  for (; from < to; from += kCacheLineBytes) __builtin_prefetch(from, 1);
}

}  // namespace

void RequestText::MakeRoom(size_t length) {
  if (length_ + length > text_.capacity()) TakeReturned(length_ + length);
  if (text_.size() - length_ >= length) return;
  const size_t room = std::max(length_ + length, std::min(text_.size() + kStep, std::max(text_.capacity(), kStep)));
  if (room > mapped_) MapAhead(room);
  text_.resize(room);
  // Room made afresh is memory that the cache does not hold: the next step's
  // lines are asked for while the fragments are written into this one, so
  // that filling it does not wait for each of them in turn.
  AskForWriting(text_.data() + room, text_.data() + std::min(text_.capacity(), room + kStep));
}

void RequestText::TakeReturned(size_t length) {
  if (!returned_) return;
  std::string came = returned_->Take(length, text_.capacity());
  if (came.capacity() <= text_.capacity()) return;
  if (came.size() < length_) came.resize(length_);
  std::memcpy(came.data(), text_.data(), length_);
  text_ = std::move(came);
  mapped_ = text_.size();
}

void RequestText::reserve(size_t length) {
  if (length > text_.capacity()) TakeReturned(length);
  const char* const block = text_.data();
  text_.reserve(length);
  if (text_.data() != block) mapped_ = text_.size();
}

void RequestText::MapAhead(size_t room) {
  constexpr size_t kMappedAtOnce = size_t{16} << 20;
  const size_t capacity = text_.capacity();
  if (room > capacity) {
    mapped_ = 0;
    return;
  }
  if (capacity < winsys::kMappedAfresh) {
    mapped_ = capacity;
    return;
  }
  // A block that the text has not yet been mapped ahead in is new to it.
  if (mapped_ <= text_.size()) winsys::AskForLargePages(text_.data(), capacity);
  const size_t from = std::max(mapped_, text_.size());
  mapped_ = std::min(capacity, std::max(room, from + kMappedAtOnce));
  winsys::MapForWriting(text_.data() + from, mapped_ - from);
}

RequestText& RequestText::AppendMakingRoom(std::string_view piece) {
  const size_t offset = reinterpret_cast<uintptr_t>(piece.data()) - reinterpret_cast<uintptr_t>(text_.data());
  const bool own = offset < length_;
  char* const at = Extend(piece.size());
  std::memcpy(at, own ? text_.data() + offset : piece.data(), piece.size());
  return *this;
}

}  // namespace pellamor
