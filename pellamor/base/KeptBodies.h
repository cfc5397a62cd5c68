// The request bodies and the saved form that a record wrote, kept so that a
// commit or a save writes an unchanged record by joining its bytes instead
// of writing it field by field again.
//
// A kept body is the text that the record's writer appended between the
// record element's tags. It stands for the record only while nothing that it
// was written from has changed:
// - the record itself: every change to it goes through
//   Record::BodiesChanged (its setters' rule, a read, a state change),
//   which drops its bodies;
// - the objects that write into the record's bodies without knowing the
//   record (its parts, lines and references, and the records that a
//   reference finds by name): a change to one of them moves the thread's
//   count of such changes on (NoteSharedChange), and no body written before
//   is used again;
// - the session's settings that the writers read (the fwXML version, the
//   edition, access to personal data, the company whose lists a reference is
//   found in): a body written under other settings is written anew.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/automation/Currency.h"
#include "platform/automation/Export.h"

namespace pellamor {

namespace automation {
class Object;
}

class Record;
struct SessionState;
class xmlBldr;
struct BodyCounts;

// Says that an object which writes into a record's bodies without knowing
// the record has changed: no body kept so far on this thread is used again.
PELLAMOR_API void NoteSharedChange() noexcept;

// The thread's state that kept bodies and the verdicts of checks stand
// against: the session's settings that the writers read, the count of
// shared changes. A walk over many
// records looks it up once and hands it to each, rather than each looking
// it up. It reads the values as they stand when asked, so a shared change
// that one record's validation or write notes is seen by the records after.
class PELLAMOR_API BodyState {
public:
  // The calling thread's.
  static BodyState OfThread() noexcept;

private:
  friend class KeptBodies;
  BodyState(BodyCounts& counts, const SessionState& session) noexcept : counts_(&counts), session_(&session) {}

  BodyCounts* counts_;
  const SessionState* session_;
};

// What a body was written under: the thread's count of shared changes and
// the session's settings that the writers read.
struct BodyStamp {
  uint64_t sharedChanges = 0;
  automation::Currency fwXMLVersion;
  bool nonUSEdition = false;
  bool australianEdition = false;
  bool personalDataAccess = false;
  const automation::Object* company = nullptr;

  bool operator==(const BodyStamp&) const = default;
};

// Which kinds of a record's checks passed, or are known to pass and are
// passed by: those of its texts, those of its parts, and the rules of its
// references, which pass when they name nothing.
struct ChecksPassed {
  bool texts = false;
  bool parts = false;
  bool references = false;

  bool operator==(const ChecksPassed&) const = default;
  bool All() const noexcept { return texts && parts && references; }
};

class PELLAMOR_API KeptBodies {
public:
  enum class Body : uint8_t { Add, Modify, Saved };
  using Writer = void (*)(const Record& record, xmlBldr& builder);
  // A body written into a request and not kept: where its text stands in
  // the builder and what it was written under. A commit writes its bodies
  // so, since most of its records are stored and read their answers, which
  // drop their bodies; a record that the answers leave as it was keeps its
  // body afterwards from the request's text (Keep), not written again.
  struct Unkept {
    Body body = Body::Add;
    // False when the record joined a body it had kept: nothing to keep.
    bool written = false;
    size_t start = 0;
    size_t length = 0;
    BodyStamp stamp;
  };

  // The text of a request that bodies were written into unkept, as the
  // bodies are kept from it: each body copies its part, or, given `shared`
  // (the block holding `text`), each keeps its part as a view into it and
  // shares the block with the others.
  struct WrittenInto {
    std::string_view text;
    std::shared_ptr<const char[]> shared;
  };

  // Room that the bodies a walk over many records writes are kept in
  // together: each body is copied in after the one before, in blocks that the
  // bodies kept in them share, where a body kept alone takes a block of its
  // own, with the allocator's header and a count. A save keeps the saved form
  // of each record it writes: kept each in a block of its own, a million of
  // them grew the heap by fresh pages, a fault for every two or three forms,
  // where the room's blocks, past the first few, are mapped afresh in large
  // pages at once (winsys::MappedBlock). A block lives while a body kept in
  // it does.
  class PELLAMOR_API SharedRoom {
  public:
    SharedRoom() noexcept;
    ~SharedRoom();
    SharedRoom(const SharedRoom&) = delete;
    SharedRoom& operator=(const SharedRoom&) = delete;

    // A copy of text, sharing the block it is copied into, and room for
    // `entry` bytes just before it, aligned as any object is, where the
    // caller makes what describes the text: no room, when the text takes a
    // block of its own.
    struct Held {
      void* entry;
      std::shared_ptr<const char[]> text;
    };
    Held Hold(std::string_view text, size_t entry = 0);

  private:
    // The size of the block that the room's next text starts.
    size_t NextBlockLength() const noexcept;
    // Where the next entry would start in the block.
    size_t EntryStart() const noexcept;

    std::shared_ptr<char[]> block_;
    size_t used_ = 0;
    size_t length_ = 0;
    // All that the room has kept, in its blocks or in blocks of their own.
    size_t held_ = 0;
  };

  // Where Write keeps a body that it writes: in a block of its own; in a
  // room shared with the other bodies of a walk; or nowhere, described in
  // `unkept` for Keep.
  class Keeping {
  public:
    Keeping() noexcept : unkept_(nullptr), room_(nullptr) {}
    Keeping(Unkept* unkept) noexcept : unkept_(unkept), room_(nullptr) {}   // NOLINT: a description is handed as it is
    Keeping(SharedRoom& room) noexcept : unkept_(nullptr), room_(&room) {}  // NOLINT: and so is a walk's room

  private:
    friend class KeptBodies;
    Unkept* unkept_;
    SharedRoom* room_;
  };

  KeptBodies() noexcept;
  ~KeptBodies();
  KeptBodies(const KeptBodies&) = delete;
  KeptBodies& operator=(const KeptBodies&) = delete;

  // Appends the record's body to the builder: the kept text while it still
  // stands for the record, otherwise what the writer writes, which is kept
  // as `keeping` says. A writer that raises keeps nothing.
  PELLAMOR_LOCAL void Write(Body body, Writer writer, const Record& record, xmlBldr& builder, const BodyState& state,
                            Keeping keeping = {});
  // Keeps a body that Write described as unkept, from the text it was
  // written into, which still holds it where it was written; false, keeping
  // nothing, when it no longer stands under state.
  PELLAMOR_LOCAL bool Keep(const Unkept& written, const WrittenInto& into, const BodyState& state);
  // Drops the bodies and the verdict of the checks.
  void Drop() noexcept;
  // Ask the processor's cache for the bodies kept, then, once they have
  // come, for one body's text (its first 2 KB): ahead of a walk that joins
  // them.
  void AskForKept() const noexcept;
  void AskForText(Body body) const noexcept;

  // The checks that passed on what the record holds now. Its texts' checks
  // stand or fall with the record's own values, as its bodies do; its parts'
  // checks and its references' rules read objects that change without the
  // record knowing, so they stand only while no shared change is noted.
  ChecksPassed KnownToPass(const BodyState& state) const noexcept;
  void NotePassed(ChecksPassed passed, const BodyState& state) noexcept;

private:
  struct Kept;
  // Gives an entry back: one that a shared room holds is left to its block.
  struct Forget {
    void operator()(Kept* kept) const noexcept;
  };
  using Entry = std::unique_ptr<Kept, Forget>;

  // Keeps `length` bytes from text's start, in the block that text shares.
  void Keep(Body body, const BodyStamp& stamp, std::shared_ptr<const char[]> text, size_t length);
  // Keeps text in the room, its entry with it.
  void KeepIn(SharedRoom& room, Body body, const BodyStamp& stamp, std::string_view text);
  // Keeps the entry in place of the one of its kind kept before.
  void Keep(Entry added);
  // The entry of that kind, or null.
  Kept* Find(Body body) const noexcept;

  // The kept bodies, one entry a kind, each made when its kind is first
  // kept: most records are never written, and most of the others keep one
  // kind (a new record its add, a stored one its modify).
  Entry kept_;
  // The thread's count of shared changes when the parts' checks or the
  // references' rules passed.
  uint64_t sharedPassedAt_ = 0;
  ChecksPassed passed_;
};

}  // namespace pellamor
