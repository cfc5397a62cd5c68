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

#include <array>
#include <cstdint>
#include <memory>

#include "platform/automation/Export.h"

namespace pellamor {

class Record;
struct SessionState;
class xmlBldr;
struct BodyCounts;

// Says that an object which writes into a record's bodies without knowing
// the record has changed: no body kept so far on this thread is used again.
PELLAMOR_API void NoteSharedChange() noexcept;

// While one lives on the thread, the bodies that records write there are
// written and not kept. A commit writes its request under one: a record
// that the product stores reads its answer, which drops its bodies, so
// keeping them would only cost; the commit keeps afterwards the bodies of
// the records that its answers left as they were, by writing them again.
class PELLAMOR_API UnkeptBodies {
public:
  UnkeptBodies() noexcept;
  ~UnkeptBodies();
  UnkeptBodies(const UnkeptBodies&) = delete;
  UnkeptBodies& operator=(const UnkeptBodies&) = delete;

  // Whether a body was written and not kept since it began; none when every
  // record joined a kept body.
  bool LeftAnyUnkept() const noexcept;

private:
  bool keptBefore_;
  uint64_t unkeptBefore_;
};

// The thread's state that kept bodies and the verdicts of checks stand
// against: the session's settings that the writers read, the count of
// shared changes, and whether bodies written now are kept. A walk over many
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

  KeptBodies() noexcept;
  ~KeptBodies();
  KeptBodies(const KeptBodies&) = delete;
  KeptBodies& operator=(const KeptBodies&) = delete;

  // Appends the record's body to the builder: the kept text while it still
  // stands for the record, otherwise what the writer writes, which is kept
  // unless an UnkeptBodies lives on the thread. A writer that raises keeps
  // nothing.
  void Write(Body body, Writer writer, const Record& record, xmlBldr& builder, const BodyState& state);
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
  // Made with the first body written: most records are never written.
  std::unique_ptr<std::array<Kept, 3>> kept_;
  // The thread's count of shared changes when the parts' checks or the
  // references' rules passed.
  uint64_t sharedPassedAt_ = 0;
  ChecksPassed passed_;
};

}  // namespace pellamor
