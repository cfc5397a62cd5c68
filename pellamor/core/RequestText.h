// The text of a request as the builder writes it: fragment after fragment at
// its end, each written in place.
//
// A std::string's room past its length can only be taken by filling it
// first, with every fragment. This text keeps room past its end that was
// filled once, when it was made (2 KB at a time), and a fragment is written
// into that room and counted: the writers fill nothing that they then
// overwrite. The room outlives a request, so the next one is written into
// room filled before; a request handed over to be shared (Share) comes back
// as room filled before once its last holder lets go of it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace pellamor {

class RequestText {
public:
  size_t size() const noexcept { return length_; }
  bool empty() const noexcept { return length_ == 0; }
  std::string_view View() const noexcept { return {text_.data(), length_}; }
  operator std::string_view() const noexcept { return View(); }  // NOLINT: read as the text it holds

  // Room for `length` more at the end, which the caller fills: where it starts.
  char* Extend(size_t length) {
    if (text_.size() - length_ < length) MakeRoom(length);
    char* const at = text_.data() + length_;
    length_ += length;
    return at;
  }
  RequestText& append(std::string_view piece) {
    if (piece.empty()) return *this;
    if (text_.size() - length_ < piece.size()) return AppendMakingRoom(piece);
    std::memcpy(text_.data() + length_, piece.data(), piece.size());
    length_ += piece.size();
    return *this;
  }
  RequestText& operator+=(std::string_view piece) { return append(piece); }
  RequestText& operator+=(char character) {
    *Extend(1) = character;
    return *this;
  }
  // Drops what was written after the first `length` bytes.
  void Truncate(size_t length) noexcept { length_ = std::min(length, length_); }
  void clear() noexcept { length_ = 0; }
  // Empties the text and gives its room back, with any that a shared text
  // would bring back: a shared text let go of afterwards is freed.
  void Release() noexcept {
    clear();
    mapped_ = 0;
    std::string().swap(text_);
    returned_.reset();
  }
  // Room for a text of `length` in all, made when the text reaches it. Room
  // of a length that the allocator maps afresh is mapped for writing a step
  // ahead of the text, so that room reserved and never reached is never
  // mapped.
  void reserve(size_t length);

  // The text alone, handed over; the text is left empty.
  std::string Take() noexcept {
    text_.resize(length_);
    length_ = 0;
    mapped_ = 0;
    return std::exchange(text_, {});
  }
  // A text taken and given back (or another) becomes the text.
  void TakeBack(std::string&& text) noexcept {
    text_ = std::move(text);
    length_ = text_.size();
    mapped_ = 0;
  }
  // The text alone, handed over to holders that share it; the text is left
  // empty. When the last holder lets go of it, while this text lives, its
  // block comes back as room for the texts written after: a request that
  // its holders took from the builder costs the next one no room filled
  // afresh.
  std::shared_ptr<const std::string> Share();

private:
  // append of a piece that needs more room: a piece of the text itself is
  // taken from where it stands once the room is made, which may have moved it.
  RequestText& AppendMakingRoom(std::string_view piece);
  // Fills room a step ahead of what is asked for, small enough to be still
  // in the cache when the fragments are written into it, and asks the cache
  // for the step after it, which the next call fills; past its capacity,
  // the text's own growth doubles it, unless a text shared before came back
  // with the room.
  void MakeRoom(size_t length);
  // Before the room is filled up to `room`: a block that the allocator maps
  // afresh is asked for large pages when the text first reaches into it, and
  // mapped for writing a step past it (one call, not a fault a page), any
  // other is taken as it is; a text about to move to a larger block is
  // looked at again once it has moved.
  void MapAhead(size_t room);
  // Writes on in the block of a shared text that came back, if one did with
  // more room than the text has and room for `length` in all: the text
  // written so far is moved into it, and the room its shared text held is
  // taken as filled.
  void TakeReturned(size_t length);

  // Where the shared texts come back to, made with the first that is shared.
  struct Returned;

  std::string text_;
  size_t length_ = 0;
  // How far the text's block is known to be mapped for writing.
  size_t mapped_ = 0;
  std::shared_ptr<Returned> returned_;
};

}  // namespace pellamor
