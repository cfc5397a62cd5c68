// A commit's work on a collection's members: one request holding an add per
// valid New member and a modify per valid Dirty one (each with its position
// as requestID), or the request of one member; then each answer matched by
// requestID to the member that held it when the requests were written
// (requestID, statusCode and statusMessage read by name). A stored member
// re-reads its Ret element and a New one moves to its new key; a refusal, an
// answer that cannot be read and a request left unanswered go into the
// member's and the collection's Errors. Reads Writes, CommitStyle and
// Refusals; the collection decides when to commit and with which builder.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "pellamor/base/KeptBodies.h"
#include "pellamor/base/ListPolicy.h"
#include "pellamor/base/MemberSet.h"

namespace pellamor {

class pmErrors;
class xmlBldr;

// The rules a commit follows: the record type and the policy values it reads.
struct CommitRules {
  const RecordType& type;
  const Writes& writes;
  const CommitStyle& style;
  const Refusals& refusals;
  // The stem of a record's add request where the product keeps the type's
  // records as several types of its own (a bill payment by check or by card);
  // null for the object type's.
  std::string_view (*addedAs)(const Record& record) = nullptr;
};

// The collections' engine: its header is installed because the collections'
// headers hold it, but the library keeps its functions to itself.
class CommitPass {
public:
  // Handed the members a commit stored, in the order of the answers.
  using StoredMembers = std::function<void(const std::vector<automation::Ref<Record>>& stored)>;

  CommitPass(const CommitRules& rules, MemberSet& members, pmErrors& errors) noexcept
      : rules_(rules), members_(members), errors_(errors) {}

  // The request a member's state calls for (none for a Clean one), or with
  // asSaved its saved Ret form; a request that Writes refuses raises. True
  // when a request was written.
  bool WriteRequest(const automation::Ref<Record>& record, xmlBldr& builder, bool asSaved,
                    int32_t requestID) const;
  // Clears Errors, then writes the request of every valid member, with
  // its position as requestID; the number of requests written.
  int32_t WriteAll(xmlBldr& builder, bool asSaved);
  // Writes the request of every member, or of the one given (validated
  // late-bound, written only when it is a member), sends it when it holds
  // any and reads the answers. True when something was sent.
  bool Send(const automation::Ref<automation::Object>& member, xmlBldr& builder, const StoredMembers& stored);
  // Writes again the requests the last Send wrote, as their members' states
  // now call for and under the same requestIDs, sends them and reads the
  // answers: the second step of a numbered commit. True when something was
  // sent.
  bool SendFollowUp(xmlBldr& builder);
  // A commit that left entries in Errors raises 0x800403FC; one whose send
  // was refused as a whole raises the builder's status. A commit that sent
  // nothing passes no sentWith: an earlier status is none of its business.
  void RaiseFailures(const xmlBldr* sentWith) const;
  // The custom-field values of every member, or of the one given, that the
  // company file holds and whose own request did not fail.
  // A record gives them its identifier (a list record its ListID, a
  // transaction its TxnID).
  void SaveCustomFields(const automation::Ref<automation::Object>& member,
                        MemberSet::IdentifierOf identifierOf = &MemberSet::ListIDOf) const;

private:
  // A member whose request the pass wrote, under its requestID. The member
  // set holds the member throughout the commit, so the pass holds no
  // reference of its own to let go of each at its end. A commit of many
  // members notes each in memory touched for the first time, so the note
  // holds only what every member needs: the key of a member that the answers
  // leave unanswered is asked of it once they are read.
  struct Written {
    // What the answers did with the request: none read (the member's Errors
    // says so once they are all read), one read that stored nothing, or one
    // that stored the member.
    enum class Reply : uint8_t { None, Read, Stored };

    int32_t requestID;
    Reply reply = Reply::None;
    // The member's body as the request holds it, which the member keeps
    // once the answers leave it as it was (KeptBodies::Unkept): what it was
    // written under is one of the pass's stamps_, which most members share.
    KeptBodies::Body body;
    bool bodyWritten;
    // Whether the member keeps that body once no answer stores it, noted
    // while the member is at hand: the walk that keeps the bodies then
    // reaches for none of the members that keep none.
    bool keepsBody;
    uint32_t stamp;
    Record* member;
    size_t bodyStart;
    size_t bodyLength;
  };
  // In requestID order: the members are written in their order, each under
  // its position, so an answer finds its member by a binary search.
  using WrittenRequests = std::vector<Written>;
  struct Reading;

  // Notes a member whose request was written, in requestID order.
  void NoteWritten(int32_t requestID, Record& member, const KeptBodies::Unkept& body);
  KeptBodies::Unkept UnkeptBodyOf(const Written& written) const;
  // WriteRequest of a record the caller holds, its body written under the
  // thread's state that the caller looked up; kept, or given `unkept`,
  // described there.
  bool WriteHeldRequest(Record& record, xmlBldr& builder, bool asSaved, int32_t requestID, const BodyState& state,
                        KeptBodies::Unkept* unkept = nullptr) const;
  // Validates every member and hands each valid one to `write` with its
  // position, into `builder`; the number of requests written.
  template <class Write> int32_t WriteValid(xmlBldr& builder, Write write);
  // The request of a member that the commit sends, noted in written_, its
  // body kept only once the answers are read (KeepBodiesOfUnstored).
  void WriteSent(Record& member, xmlBldr& builder, int32_t requestID, const BodyState& state);
  void WriteMemberRequest(const automation::Ref<automation::Object>& member, xmlBldr& builder);
  // Sends what the builder holds when a request was written, and reads the answers.
  bool SendWritten(xmlBldr& builder, const StoredMembers& stored);
  // The answers, read as compact rows: a stored member reads its Ret from
  // the rows of the whole answer, without a document or a text of its own.
  // The builder still holds the request.
  void ReadResponses(xmlBldr& builder, const std::shared_ptr<const ResponseRows>& answers,
                     const StoredMembers& stored);
  // True when the answer is a warning that its member took with its record.
  bool ReadResponse(const std::shared_ptr<const ResponseRows>& answers, const ResponseRows::Response& response,
                    Reading& reading);
  // The member's entry, and the collection's entry that names it by key.
  void RecordFailure(pmErrors& memberErrors, std::string key, int32_t number,
                     const std::shared_ptr<const std::string>& field,
                     const std::shared_ptr<const std::string>& description) const;
  void RecordRefusal(Record& member, int32_t status, std::string message);
  void RecordWarning(Record& member, std::string message);
  // The index in written_ of the request of that requestID, or written_'s
  // size. The answers come in the order of the requests as a rule: the
  // request after the one last found is looked at first.
  size_t WrittenIndexOf(int32_t requestID);
  void RecordUnanswered(const xmlBldr& builder);
  automation::Ref<pmErrors> UnansweredErrors(const xmlBldr& builder) const;
  // Keeps the bodies of the members whose requests no answer stored, from
  // the request that the builder holds: those of the members read from a
  // row, or of a class of members.
  void KeepBodiesOfUnstored(xmlBldr& builder) const;

  const CommitRules rules_;
  MemberSet& members_;
  pmErrors& errors_;
  WrittenRequests written_;
  // What the bodies of written_ were written under, each once in a row.
  std::vector<BodyStamp> stamps_;
  // Where in written_ the next answer is looked for first.
  size_t nextAnswered_ = 0;
  // The builder holds the first answer's status: when that was a warning
  // its member took, it is the member's to tell, not the commit's failure.
  bool firstAnswerWarned_ = false;
};

}  // namespace pellamor
