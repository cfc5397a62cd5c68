#include "pellamor/base/CommitPass.h"

#include <algorithm>
#include <span>
#include <utility>

#include "pellamor/base/KeptBodies.h"
#include "pellamor/base/ResponseRows.h"
#include "pellamor/base/RowNode.h"
#include "pellamor/base/ValidationPass.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/ResponseReading.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/core/xmlBldr.h"
#include "platform/automation/Dispatch.h"
#include "platform/system/Memory.h"

namespace pellamor {

using automation::Object;
using automation::Ref;

namespace {

using SharedText = pmErrors::SharedText;

// The description of every collection entry that points to a failed member.
const SharedText& CommitFailedText() {
  static const SharedText text = LastingText(errors::CommitFailed.message);
  return text;
}

// The field of a member's entry when a value of its custom fields failed.
const SharedText& CustomFieldsText() {
  static const SharedText text = LastingText("DataExt");
  return text;
}

// The description of a member's entry when the answer holds none for it.
const SharedText& NoAnswerText() {
  static const SharedText text =
      LastingText(errors::ResponseUnreadable.Describe("it holds no answer to this record's request"));
  return text;
}

SharedText Shared(std::string text) { return std::make_shared<const std::string>(std::move(text)); }

// Whether a member keeps the body that its request holds. A record made by
// Add, of a class that keeps its values in its store, keeps none: its next
// commit writes the body from the few values it holds again, where the body
// kept would hold its share of the request (about as long as the record's
// values and tags) for as long as the record waits for that commit.
bool KeepsBodyWritten(const Record& member) { return !member.StoresValues() || member.Row(); }

}  // namespace

bool CommitPass::WriteRequest(const Ref<Record>& record, xmlBldr& builder, bool asSaved,
                              int32_t requestID) const {
  return WriteHeldRequest(*record, builder, asSaved, requestID, BodyState::OfThread());
}

bool CommitPass::WriteHeldRequest(Record& record, xmlBldr& builder, bool asSaved, int32_t requestID,
                                  const BodyState& state, KeptBodies::Unkept* unkept) const {
  if (asSaved) {
    builder.InsertSavedForm(record, requestID, record.BodyWriter(KeptBodies::Body::Saved, state));
    return false;
  }
  switch (record.RequestAtCommit()) {
    case Record::CommitRequest::Add:
      if (const LibraryError* refused = rules_.writes.RefusedAdd()) RaiseLibError(rules_.type.name, *refused);
      builder.InsertHeldAdd(record, requestID, record.BodyWriter(KeptBodies::Body::Add, state, unkept),
                            rules_.addedAs ? rules_.addedAs(record) : std::string_view());
      return true;
    case Record::CommitRequest::Modify:
      if (const LibraryError* refused = rules_.writes.RefusedModify()) RaiseLibError(rules_.type.name, *refused);
      builder.InsertHeldMod(record, requestID, record.BodyWriter(KeptBodies::Body::Modify, state, unkept));
      return true;
    case Record::CommitRequest::None:
      break;
  }
  return false;
}

// A shared change made while the requests are written starts a new stamp. A
// body not written (the member joined one it had kept) has none to keep.
void CommitPass::NoteWritten(int32_t requestID, Record& member, const KeptBodies::Unkept& body) {
  if (body.written && (stamps_.empty() || stamps_.back() != body.stamp)) stamps_.push_back(body.stamp);
  written_.push_back({.requestID = requestID,
                      .body = body.body,
                      .bodyWritten = body.written,
                      .keepsBody = KeepsBodyWritten(member),
                      .stamp = static_cast<uint32_t>(stamps_.empty() ? 0 : stamps_.size() - 1),
                      .member = &member,
                      .bodyStart = body.start,
                      .bodyLength = body.length});
}

KeptBodies::Unkept CommitPass::UnkeptBodyOf(const Written& written) const {
  KeptBodies::Unkept unkept;
  unkept.body = written.body;
  if (!written.bodyWritten) return unkept;
  unkept.written = true;
  unkept.start = written.bodyStart;
  unkept.length = written.bodyLength;
  unkept.stamp = stamps_[written.stamp];
  return unkept;
}

namespace {

// How many members a walk writes before it makes room for the rest.
constexpr int32_t kMembersMeasured = 64;

// Room for the whole text of a walk over `count` members, once the first
// `written` of them took `length`, and a tenth more: the text of many members
// is then written into one buffer instead of being copied into ever larger
// ones, each of them memory mapped afresh once past the allocator's largest
// block that it reuses.
void MakeRoomForAll(xmlBldr& builder, size_t written, size_t count) {
  const size_t length = builder.WrittenLength();
  builder.ReserveLength(length + (length / written) * (count - written) * 11 / 10);
}

}  // namespace

// Every member is validated and written under the thread's state looked up once.
template <class Write> int32_t CommitPass::WriteValid(xmlBldr& builder, Write write) {
  errors_.Clear();
  const BodyState state = BodyState::OfThread();
  const int32_t count = members_.Count();
  ValidationPass(members_, errors_, state).AllMembers([&](Record& member, int32_t position) {
    write(member, position, state);
    if (position == kMembersMeasured && count > 2 * kMembersMeasured)
      MakeRoomForAll(builder, static_cast<size_t>(position), static_cast<size_t>(count));
  });
  return static_cast<int32_t>(written_.size());
}

int32_t CommitPass::WriteAll(xmlBldr& builder, bool asSaved) {
  // A save file's records are written as they are, with no answer to match.
  if (!asSaved) winsys::ReserveMapped(written_, static_cast<size_t>(members_.Count()));
  return WriteValid(builder, [&](Record& member, int32_t position, const BodyState& state) {
    if (WriteHeldRequest(member, builder, asSaved, position, state))
      NoteWritten(position, member, KeptBodies::Unkept{});
  });
}

// The request's bodies are not kept as they are written: most of its
// members are stored and read their answers, which drop them. Those of the
// members that no answer stored are kept after the answers are read.
void CommitPass::WriteSent(Record& member, xmlBldr& builder, int32_t requestID, const BodyState& state) {
  KeptBodies::Unkept body;
  if (WriteHeldRequest(member, builder, false, requestID, state, &body))
    NoteWritten(requestID, member, body);
}

// Only a member of this collection is written.
void CommitPass::WriteMemberRequest(const Ref<Object>& member, xmlBldr& builder) {
  if (!ValidationPass(members_, errors_).OneMember(member, rules_.style.failedMember)) return;
  const int32_t position = members_.PositionOf(*member);
  if (position == 0) {
    errors_.Add(errors::NotAMember, std::string(rules_.type.name));
    return;
  }
  WriteSent(*members_.At(position), builder, position, BodyState::OfThread());
}

bool CommitPass::Send(const Ref<Object>& member, xmlBldr& builder, const StoredMembers& stored) {
  if (member) {
    WriteMemberRequest(member, builder);
  } else {
    winsys::ReserveMapped(written_, static_cast<size_t>(members_.Count()));
    WriteValid(builder, [&](Record& valid, int32_t position, const BodyState& state) {
      WriteSent(valid, builder, position, state);
    });
  }
  return SendWritten(builder, stored);
}

bool CommitPass::SendFollowUp(xmlBldr& builder) {
  const WrittenRequests first = std::exchange(written_, {});
  stamps_.clear();
  nextAnswered_ = 0;
  const BodyState state = BodyState::OfThread();
  for (const Written& request : first) WriteSent(*request.member, builder, request.requestID, state);
  return SendWritten(builder, {});
}

namespace {

// The text of the request that the unstored members keep their bodies
// from. When their bodies span half of it or more (a request the product
// refused as a whole, or left unanswered), the builder hands the request
// over and each body is a view into it: the bodies are kept without a block
// and a copy each, and hold at most twice the text that copies would; when
// the last of them goes, the block serves the builder's next request. A few
// bodies left among many stored copy their parts, and the request goes.
KeptBodies::WrittenInto KeptFrom(xmlBldr& builder, size_t keptLength) {
  if (keptLength == 0 || 2 * keptLength < builder.WrittenLength()) return {builder.WrittenSince(0), nullptr};
  const std::shared_ptr<const std::string> request = builder.ShareWritten();
  return {*request, std::shared_ptr<const char[]>(request, request->data())};
}

}  // namespace

// A commit sent again joins the bodies kept. A body that no longer stands
// (the answers read made a shared change) is written again as the request
// wrote it, into a builder of its own, and kept so.
void CommitPass::KeepBodiesOfUnstored(xmlBldr& builder) const {
  const auto keeps = [](const Written& request) {
    return request.reply != Written::Reply::Stored && request.keepsBody;
  };
  size_t keptLength = 0;
  for (const Written& request : written_)
    if (keeps(request)) keptLength += request.bodyLength;
  const KeptBodies::WrittenInto into = KeptFrom(builder, keptLength);
  Ref<xmlBldr> scratch;
  const BodyState state = BodyState::OfThread();
  for (const Written& request : written_) {
    if (!keeps(request) || request.member->KeepWritten(UnkeptBodyOf(request), into, state)) continue;
    if (!scratch) scratch = automation::New<xmlBldr>();
    WriteHeldRequest(*request.member, *scratch, false, request.requestID, state);
    scratch->Clear();
  }
}

// The request stays in the builder while the answers are read, for the
// bodies kept from it, and goes whatever happens then.
bool CommitPass::SendWritten(xmlBldr& builder, const StoredMembers& stored) {
  if (written_.empty()) return false;
  struct Dropped {
    xmlBldr& builder;
    ~Dropped() { builder.Clear(); }
  };
  ResponseRows read = ResponseRows::ReadAnswerKeepingRequest(builder, RowKeyRule::ListID);
  read.KeepNoneConverted();
  auto answers = std::make_shared<const ResponseRows>(std::move(read));
  const Dropped request{builder};
  ReadResponses(builder, answers, stored);
  return true;
}

// What the answers of one commit did beside each request's Reply: the
// members stored (in answer order), and the New ones among them that move
// to their new keys.
struct CommitPass::Reading {
  // The stored members are gathered only for a caller that is handed them.
  bool storedWanted = false;
  std::vector<Ref<Record>> stored{};
  std::vector<MemberSet::Placed> rekeyed{};
};

size_t CommitPass::WrittenIndexOf(int32_t requestID) {
  if (nextAnswered_ < written_.size() && written_[nextAnswered_].requestID == requestID) return nextAnswered_++;
  const auto request = std::lower_bound(written_.begin(), written_.end(), requestID,
                                        [](const Written& written, int32_t id) { return written.requestID < id; });
  if (request == written_.end() || request->requestID != requestID) return written_.size();
  nextAnswered_ = static_cast<size_t>(request - written_.begin()) + 1;
  return nextAnswered_ - 1;
}

// Both entries become objects only when a client reads them one by one.
void CommitPass::RecordFailure(pmErrors& memberErrors, std::string key, int32_t number, const SharedText& field,
                               const SharedText& description) const {
  errors_.Enter(errors::CommitFailed.number, std::move(key), CommitFailedText());
  memberErrors.Enter(number, field, description);
}

void CommitPass::RecordRefusal(Record& member, int32_t status, std::string message) {
  const Refusals& refusals = rules_.refusals;
  for (const StatusError& named : refusals.named)
    if (named.status == status)
      return RecordFailure(*member.Errors(), member.CollectionKey(), named.error->number, LastingText(named.field),
                           Shared(named.error->Describe("")));
  EnterRefusal(errors_, *member.Errors(), member.CollectionKey(), status,
               MessageAfter(std::move(message), refusals.cutAfter), std::string(refusals.field));
}

// A warning the product gave with a record it stored: the member's own
// entry, and none in the collection's errors, for the commit did not fail.
void CommitPass::RecordWarning(Record& member, std::string message) {
  member.Errors()->Add(errors::ProductRefused.number, std::string(rules_.refusals.field),
                       MessageAfter(std::move(message), rules_.refusals.cutAfter));
}

// One answer, matched to its member by requestID. A Ret element that the
// member cannot read costs that member alone: the records after it were
// stored by the product too and must still learn their identifiers, or the
// next commit would add them a second time. For the same reason a warning
// that comes with the record stored is read as a success that says
// something, not as a refusal.
bool CommitPass::ReadResponse(const std::shared_ptr<const ResponseRows>& answers,
                              const ResponseRows::Response& response, Reading& reading) {
  Answer answer = answers->AnswerOf(response);
  const size_t request = answer.requestID ? WrittenIndexOf(*answer.requestID) : written_.size();
  if (request == written_.size()) return false;  // answers no request of this commit
  written_[request].reply = Written::Reply::Read;
  const Ref<Record> member(written_[request].member);
  const std::span<const ResponseRows::Row> rets = answers->RowsOf(response);
  if (answer.status != 0 && !(answer.warning && !rets.empty())) {
    RecordRefusal(*member, answer.status, std::move(answer.message));
    return false;
  }
  if (rets.empty()) return false;
  const bool wasNew = member->ObjectState() == foObjectStateNew;
  try {
    member->ReadCommitAnswer(RowRef::Of(answers, rets.front()));
  } catch (const automation::ComError& unreadable) {
    RecordFailure(*member->Errors(), member->CollectionKey(), errors::ResponseUnreadable.number,
                  LastingText(rules_.refusals.field),
                  Shared(errors::ResponseUnreadable.Describe(unreadable.Description())));
    return false;
  }
  const bool warned = answer.status != 0;
  if (warned) RecordWarning(*member, std::move(answer.message));
  // A member's requestID is the position it was written from.
  if (wasNew && rules_.style.storedMember == CommitStyle::StoredMember::MovesToOwnKey)
    reading.rekeyed.push_back({member, written_[request].requestID, members_.KeyOf(*member)});
  written_[request].reply = Written::Reply::Stored;
  if (reading.storedWanted) reading.stored.push_back(member);
  return warned;
}

// A member whose request was written but whose answer was never read (a
// response cut short, or one refused as a whole) was not stored, and the
// next commit sends it again: Errors says so, rather than the commit passing
// for a success. The members' entries are one collection that they all hold
// until a client asks one for its Errors; the collection's entry names each
// by its key. The collection's entries are made room for at once: a commit
// of many members left unanswered would otherwise move them each time the
// room doubles.
void CommitPass::RecordUnanswered(const xmlBldr& builder) {
  const auto count = std::count_if(written_.begin(), written_.end(),
                                   [](const Written& written) { return written.reply == Written::Reply::None; });
  if (count == 0) return;
  errors_.ReserveEntries(static_cast<size_t>(count));
  const Ref<pmErrors> memberErrors = UnansweredErrors(builder);
  for (Written& unanswered : written_) {
    if (unanswered.reply != Written::Reply::None) continue;
    errors_.Enter(errors::CommitFailed.number, unanswered.member->CollectionKey(), CommitFailedText());
    unanswered.member->HoldErrors(memberErrors);
  }
}

// What a member left unanswered holds: the request's status when it has
// one, else that the answer holds none for it.
Ref<pmErrors> CommitPass::UnansweredErrors(const xmlBldr& builder) const {
  const bool failed = builder.ErrNumber() != 0;
  return pmErrors::HeldByMany(failed ? builder.ErrNumber() : errors::ResponseUnreadable.number,
                              LastingText(rules_.refusals.field), failed ? Shared(builder.ErrMsg()) : NoAnswerText());
}

void CommitPass::ReadResponses(xmlBldr& builder, const std::shared_ptr<const ResponseRows>& answers,
                               const StoredMembers& stored) {
  Reading reading{.storedWanted = static_cast<bool>(stored)};
  const std::span<const ResponseRows::Response> responses = answers->Responses();
  for (const ResponseRows::Response& response : responses) {
    const bool warned = ReadResponse(answers, response, reading);
    if (&response == responses.data()) firstAnswerWarned_ = warned;
  }
  RecordUnanswered(builder);
  KeepBodiesOfUnstored(builder);
  // A New member held under a pending key moves to the end under its new
  // key, the full name (one held under its full name already stays where it
  // is, MemberSet decides); the moves are made together, in answer order, so
  // that a commit of many new records takes them out in one pass.
  members_.MoveToOwnKeys(reading.rekeyed);
  if (!reading.stored.empty() && stored) stored(reading.stored);
}

void CommitPass::RaiseFailures(const xmlBldr* sentWith) const {
  if (errors_.Count() > 0) throw errors::CommitErrors.Error(rules_.type.name);
  if (sentWith && sentWith->ErrNumber() != 0 && !firstAnswerWarned_)
    throw automation::ComError(sentWith->ErrNumber(), std::string(rules_.type.name), sentWith->ErrMsg());
}

// Only a record that the company file holds, and whose own request (if it
// had one) succeeded, saves its values: a refused add has no ListID to give
// them, and a refused modify would store half a change. The values of the
// others wait for the next commit. A record's Errors is cleared when the
// commit validates it, so an entry there is this commit's failure. A value
// the product refused fails the record's commit: the record's Errors and
// the collection's say so, next to the value's own entry.
void CommitPass::SaveCustomFields(const Ref<Object>& member, MemberSet::IdentifierOf identifierOf) const {
  const auto save = [this, identifierOf](Record& record) {
    const std::string& identifier = identifierOf(record);
    const pmErrors* errors = record.ErrorsIfMade();
    if (identifier.empty() || (errors && errors->Count() != 0)) return;
    if (record.SaveDataExtensions(identifier))
      RecordFailure(*record.Errors(), record.CollectionKey(), errors::CommitFailed.number, CustomFieldsText(),
                    CommitFailedText());
  };
  if (!member) {
    // A member whose request went unanswered is passed by without reaching
    // for it: it has this commit's entry in its Errors. Those members keep
    // their order among the others (only stored ones move), so they are met
    // in the order of their requests.
    const auto unansweredFrom = [this](WrittenRequests::const_iterator from) {
      return std::find_if(from, written_.cend(), [](const Written& written) { return written.reply == Written::Reply::None; });
    };
    auto next = unansweredFrom(written_.cbegin());
    for (int32_t position = 1; position <= members_.Count(); ++position) {
      const Ref<Record>& held = members_.At(position);
      if (next != written_.cend() && held.get() == next->member) {
        next = unansweredFrom(next + 1);
        continue;
      }
      save(*held);
    }
    return;
  }
  if (const Ref<Record> record = member.As<Record>()) {
    save(*record);
    return;
  }
  automation::Invoke(member, "SaveDataExtensions", {automation::Invoke(member, "ListID")});
}

}  // namespace pellamor
