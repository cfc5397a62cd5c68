// The gathered errors of a record or collection.
//
// A failure that belongs to one record of a batch (a validation message, an
// add the product refused) does not stop the batch: it becomes a pmError in
// the Errors of the record or collection, and the operation goes on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/LibraryObject.h"
#include "platform/automation/Export.h"
#include "platform/automation/Variant.h"

namespace pellamor::automation {
class Collection;
}

namespace pellamor {

// One gathered error. Clients read it; only the library writes it.
class PELLAMOR_API pmError : public LibraryObject {
public:
  std::string Key() const { return key_; }
  foEnumErrors Number() const noexcept { return static_cast<foEnumErrors>(number_); }
  std::string Field() const { return field_; }
  std::string Description() const { return description_; }
  // The key it is stored under in a keyed pmErrors.
  std::string CollectionKey() const { return key_; }

  void SetKey(std::string value) { key_ = std::move(value); }
  void SetNumber(int32_t value) noexcept { number_ = value; }
  void SetField(std::string value) { field_ = std::move(value); }
  void SetDescription(std::string value) { description_ = std::move(value); }

  const automation::MemberTable* Members() const noexcept override;

private:
  std::string key_;
  int32_t number_ = 0;
  std::string field_;
  std::string description_;
};

// The errors in the order they were gathered; those added with AddObject
// are also reached by their key.
class PELLAMOR_API pmErrors : public LibraryObject {
public:
  pmErrors();

  // Starts over with an empty collection; entries already handed out stay valid.
  void Clear();
  automation::Ref<pmError> Add(int32_t Code, const std::string& sField, const std::string& sMsg);
  // A 1-based position (a number) or a key (a text).
  automation::Ref<pmError> Item(const automation::Variant& vntIndexKey) const;
  int32_t Count() const noexcept;
  automation::Ref<automation::Object> NewEnum() const;
  // Stores oNew under its CollectionKey (error 457 when the key is taken)
  // and returns the new Count.
  int32_t AddObject(automation::Ref<pmError>& oNew);
  void Remove(const automation::Variant& vntIndexKey);

  // Gathers one of the library's own errors.
  automation::Ref<pmError> Add(const LibraryError& error, const std::string& sField);
  // A text that many entries give: one commit's entries share it.
  using SharedText = std::shared_ptr<const std::string>;
  // Gathers an error whose object is made only when a client reaches the
  // entries one by one (Item, the enumerator, Remove) or adds another after
  // it: a commit that fails for every member enters two errors per member,
  // and most of them are only counted. The entries that give the same
  // description share its text; the second form shares the field too.
  void Enter(int32_t Code, std::string sField, SharedText sMsg);
  void Enter(int32_t Code, SharedText sField, SharedText sMsg);
  // Room for `count` more entries, made once ahead of a commit's entries
  // for many members, instead of growing (and moving them) as they come.
  void ReserveEntries(size_t count);

  // The errors that one failure gives many records alike (the members a
  // commit left unanswered): each record holds this one collection, which
  // costs it a reference, and makes its own (OwnCopy) only when a client
  // asks for its Errors or the library adds to them. It holds entered
  // errors alone, and nothing changes it once it is handed out.
  static automation::Ref<pmErrors> HeldByMany(int32_t Code, SharedText sField, SharedText sMsg);
  bool IsHeldByMany() const noexcept { return heldByMany_; }
  // A collection of its own holding the same errors, their texts shared:
  // of a collection held by many.
  automation::Ref<pmErrors> OwnCopy() const;
  // Enters the errors of a collection held by many after its own.
  void EnterAll(const pmErrors& heldByMany);

  const automation::MemberTable* Members() const noexcept override;

  // Asks the processor's cache for the store of the entered errors, kept
  // when they are cleared, ahead of an Enter: a commit enters into many
  // members' Errors in turn, each apart in the heap.
  void AskForEntered() const noexcept {
    if (entered_.capacity() > 0) __builtin_prefetch(entered_.data(), 1);
  }

protected:
  ~pmErrors() override;

private:
  // An entered error, not yet an object. Its field is a text of its own
  // (a member's key), or one that it shares with other entries: one or the
  // other, in the room of the longer, so that a commit's entry for each of
  // many members takes 64 bytes.
  struct Entered {
    using FieldText = std::variant<std::string, SharedText>;

    Entered(int32_t code, std::string&& ownField, SharedText&& shared, SharedText&& text) noexcept
        : field(shared ? FieldText(std::move(shared)) : FieldText(std::move(ownField))),
          description(std::move(text)),
          number(code) {}

    FieldText field;
    SharedText description;
    int32_t number;

    std::string Field() && {
      if (const SharedText* shared = std::get_if<SharedText>(&field)) return **shared;
      return std::get<std::string>(std::move(field));
    }
  };

  // The entered errors become objects at the end of the entries, in order.
  void MakeEnteredObjects() const;
  // The store of the objects, made with the first: most records' Errors are
  // only cleared and counted, and never hold one.
  automation::Collection& Entries() const;

  mutable automation::Ref<automation::Collection> entries_;
  // They follow every object in entries_.
  mutable std::vector<Entered> entered_;
  bool heldByMany_ = false;
};

// A text of the library's own that entries give again and again (a list's
// field for the product's refusals, a fixed description), kept for the life
// of the process and handed out without a reference count, so that an entry
// shares it for the cost of a pointer. Only for texts the library's code
// names: every distinct text is kept for good.
PELLAMOR_API pmErrors::SharedText LastingText(std::string_view text);

// The entries of a record that the product refused in a commit: the
// collection's, which names the record by its key, and the record's own,
// which says why: a taken name for status 3100, otherwise the product's
// message under `field`.
PELLAMOR_API void EnterRefusal(pmErrors& collection, pmErrors& record, const std::string& key, int32_t status,
                               const std::string& message, const std::string& field);

}  // namespace pellamor
