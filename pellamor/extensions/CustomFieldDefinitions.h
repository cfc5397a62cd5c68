// The definitions of the company file's custom fields: one field's owner,
// name, data type and the object types it is assigned to
// (DataExtensionDefinition, dataExtAssignedTos), and the collection that
// queries them, adds and changes them in one batch per commit, deletes them
// and keeps them in save files (DataExtensionDefinitions).
//
// Every definition belongs to an owner: "0" for the public fields, a GUID
// for the private fields of one application. The company holds two master
// collections, its public fields and the fields of the GUID registered with
// the session; the values of the fields are in CustomFieldValues.h.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "pellamor/base/ListQueries.h"
#include "pellamor/core/LibraryObject.h"
#include "pellamor/core/pmBase.h"
#include "platform/automation/Export.h"
#include "platform/automation/KeyedCollection.h"
#include "platform/automation/Variant.h"

namespace pellamor {

class pmErrors;

// The definitions' query, in the interface's order: an owner's definitions,
// else those assigned to an object type, else every definition; the database
// export's path takes the answer instead of the members.
#define PELLAMOR_DEFINITION_QUERY(X) \
  X(foEnumListObjectType, AssignedToObject) X(std::string, OwnerId) X(std::string, sMDBPath)
PELLAMOR_NAMED_ARGUMENTS(DefinitionQuery, PELLAMOR_DEFINITION_QUERY);

// The object types a field is assigned to, in order; duplicates allowed.
class PELLAMOR_API dataExtAssignedTos : public LibraryObject {
public:
  foEnumObjectState ObjectState() const noexcept { return state_; }
  void Clear();
  void Add(foEnumListObjectType ObjectType);
  // The code at a position from 1; error 9 for a position not in the list.
  foEnumListObjectType Item(const automation::Variant& vntIndexKey) const;
  int32_t Count() const noexcept { return static_cast<int32_t>(codes_.size()); }
  void Remove(const automation::Variant& vntIndexKey);

  // ---- Library-internal ----

  void SetObjectState(foEnumObjectState value) noexcept { state_ = value; }
  const std::vector<int32_t>& Codes() const noexcept { return codes_; }
  // Appends without a change of state (the reader).
  void Append(int32_t code) { codes_.push_back(code); }
  void Empty() noexcept { codes_.clear(); }

  const automation::MemberTable* Members() const noexcept override;

private:
  size_t IndexOf(const automation::Variant& vntIndexKey) const;
  // A change leaves a New list New and makes any other Dirty.
  void Changed() noexcept;

  std::vector<int32_t> codes_;
  foEnumObjectState state_ = foObjectStateNew;
};

class PELLAMOR_API DataExtensionDefinition : public pmBase {
public:
  DataExtensionDefinition();

  // The own state; a Clean definition reports its assignments' state.
  foEnumObjectState ObjectState() const;
  std::string CollectionKey() const { return name_; }
  automation::Ref<pmErrors> Errors() const;
  std::string OwnerId() const { return ownerId_; }
  std::string Name() const { return name_; }
  fwEnumDataExtDataType DataType() const noexcept { return static_cast<fwEnumDataExtDataType>(dataType_); }
  // Only a New definition takes a data type (0x800403EA otherwise).
  void SetDataType(fwEnumDataExtDataType value);
  automation::Ref<dataExtAssignedTos> AssignedTos() const;
  // Clean passes at once; otherwise the name must be given and at most 31
  // characters long.
  bool Validate();

  // ---- Library-internal ----

  void SetObjectState(foEnumObjectState value) noexcept { state_ = value; }
  void SetOwnerId(const std::string& value) { ownerId_ = value; }
  // An empty name raises 0x800403F4; a definition that is not New becomes Dirty.
  void SetName(const std::string& value);
  // Reads a DataExtDefRet element: the name and assignments become those as
  // read, and the definition and its assignments Clean.
  void ParseRet(const xmldom::Node& element);

  const automation::MemberTable* Members() const noexcept override;

protected:
  ~DataExtensionDefinition() override;

  PELLAMOR_LOCAL int32_t pmBase_XMLInsert(const automation::Ref<xmlBldr>& cxmlbldr) override;
  PELLAMOR_LOCAL int32_t pmBase_XMLQueryRs(const automation::Ref<xmlBldr>& cxmlbldr) override;
  PELLAMOR_LOCAL int32_t pmBase_XMLModify(const automation::Ref<xmlBldr>& cxmlbldr) override;
  foEnumListObjectType pmBase_ObjectType() const override;
  automation::Variant pmBase_FromDom(const xmldom::Node& obj) override;

private:
  friend struct DefinitionTable;

  std::string ownerId_;
  std::string name_;
  std::string nameAsRead_;
  int32_t dataType_ = 0;
  mutable automation::Ref<dataExtAssignedTos> assignedTos_;
  std::vector<int32_t> assignedAsRead_;
  mutable automation::Ref<pmErrors> errors_;
  foEnumObjectState state_ = foObjectStateNew;
};

class PELLAMOR_API DataExtensionDefinitions : public LibraryObject {
public:
  DataExtensionDefinitions();

  automation::Ref<pmErrors> Errors() const;
  bool ItemExists(const automation::Variant& vntIndexKey) const;
  // By name (case ignored) or position from 1; the store's error otherwise.
  automation::Ref<DataExtensionDefinition> Item(const automation::Variant& vntIndexKey) const;
  int32_t Count() const noexcept { return static_cast<int32_t>(members_.Count()); }
  automation::Ref<automation::Object> NewEnum() const;
  void Remove(const automation::Variant& vntIndexKey);
  void Clear() noexcept { members_.Clear(); }
  // Gives the member a new name and moves it to the end under it; a
  // definition that is no member (0x800403FE), or a name that another member
  // holds (the store's duplicate-key error), is refused and changes nothing.
  // Always False.
  bool Rename(const automation::Ref<DataExtensionDefinition>& Definition, const std::string& NewName);
  // A New definition of the collection's owner; master collection only.
  automation::Ref<DataExtensionDefinition> Add(const std::string& Name,
                                               std::optional<fwEnumDataExtDataType> DataType = std::nullopt);
  // Deletes the application field of that name in the company file, and the
  // member of that name when it is loaded and bRemove holds; always 0.
  int32_t Delete(const std::string& Name, std::optional<bool> bRemove = std::nullopt);
  // Replaces the members by the definitions of an owner, else of an assigned
  // object type, else by every definition; Count.
  int32_t GetBy(const DefinitionQuery& given = {});
  automation::Variant GetByOwner(const std::string& OwnerId, const ExportQuery& given = {});
  int32_t GetByAssignedToObject(foEnumListObjectType AssignedToObject, const ExportQuery& given = {});
  automation::Variant GetAll(const ExportQuery& given = {});
  int32_t Commit2() { return Commit(); }
  // One request of adds and modifies for every member, or the one given;
  // the number of entries in Errors.
  int32_t Commit(std::optional<automation::Ref<automation::Object>> Member = std::nullopt);
  int32_t SaveToXml(const std::string& FilePath);
  // Replaces the members by the definitions of a save file, New; a file that
  // cannot be read whole raises and leaves the members as they were.
  automation::Ref<automation::Object> LoadFromXml(const std::string& FilePath);
  bool Validate();

  // ---- Library-internal ----

  void SetIsMaster(bool value) noexcept { isMaster_ = value; }
  void SetOwnerId(const std::string& value) { ownerFilter_ = value; }
  const std::string& OwnerFilter() const noexcept { return ownerFilter_; }
  // 0x80040AF1 on the public fields, 0x80040AF2 without a registered GUID.
  void RequireApplicationFields() const;

  const automation::MemberTable* Members() const noexcept override;

protected:
  ~DataExtensionDefinitions() override;

private:
  using Store = automation::KeyedCollection<automation::Ref<DataExtensionDefinition>>;

  PELLAMOR_LOCAL xmlBldr& Builder();
  void RequireMaster() const;
  PELLAMOR_LOCAL bool WriteRequest(const automation::Ref<DataExtensionDefinition>& definition, int32_t position);
  // The position from 1 of that very object; 0 when it is no member.
  int32_t PositionOf(const automation::Object& member) const;
  PELLAMOR_LOCAL void WriteMemberRequest(const automation::Ref<automation::Object>& Member, bool& written);
  void ReadAnswer(const xmldom::Node& response);
  void RaiseCommitFailures(bool sent) const;

  Store members_;
  bool isMaster_ = false;
  std::string ownerFilter_;
  automation::Ref<xmlBldr> builder_;
  automation::Ref<pmErrors> errors_;
};

}  // namespace pellamor
