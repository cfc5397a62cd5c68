// The add-in side of the mail client: the interface an add-in implements
// (IDTExtensibility2), its registration, and the host that loads it and makes
// the calls the client makes at start-up and shutdown.
//
// The registration that the Windows client read from the registry is a
// manifest file here, in ini form:
//
//   [AddIn]
//   ProgID=Tandera.Connect
//   FriendlyName=Fenwold Tandera for Outlook
//   LoadBehavior=3
//   Module=/usr/lib/pellamor/libkantrell.so   (optional)
//
// The module, when given, is loaded first so that it can register its class;
// the add-in is then created by ProgID. LoadBehavior, a whole number that
// every manifest gives, says when: 3 (bit 1: load at start-up) connects it
// when the host starts; without that bit the host leaves it alone.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/automation/Export.h"
#include "platform/automation/Object.h"
#include "platform/automation/Variant.h"
#include "platform/mail/Application.h"

namespace pellamor::mail {

enum ext_ConnectMode : int32_t { ext_cm_AfterStartup = 0, ext_cm_Startup = 1, ext_cm_External = 2, ext_cm_CommandLine = 3 };
enum ext_DisconnectMode : int32_t { ext_dm_HostShutdown = 0, ext_dm_UserClosed = 1 };

class PELLAMOR_API IDTExtensibility2 {
public:
  virtual ~IDTExtensibility2() = default;
  virtual void OnConnection(const automation::Ref<automation::Object>& application, int32_t connectMode,
                            const automation::Ref<automation::Object>& addInInst, automation::VariantArray& custom) = 0;
  virtual void OnDisconnection(int32_t removeMode, automation::VariantArray& custom) = 0;
  virtual void OnAddInsUpdate(automation::VariantArray& custom) = 0;
  virtual void OnStartupComplete(automation::VariantArray& custom) = 0;
  virtual void OnBeginShutdown(automation::VariantArray& custom) = 0;
};

struct PELLAMOR_API AddInManifest {
  std::string progId;
  std::string friendlyName;
  int32_t loadBehavior = 0;
  // Empty when the class is registered already; a module that the manifest
  // names by a relative path is taken from the manifest's folder.
  std::filesystem::path module;
};

// Error 53 when the file is missing, 5 when it names no ProgID or its
// LoadBehavior is no whole number (or is missing).
PELLAMOR_API AddInManifest ReadAddInManifest(const std::filesystem::path& file);

// The add-in as the client lists it: passed to OnConnection as addInInst.
class PELLAMOR_API COMAddIn : public automation::Object {
public:
  COMAddIn(std::string progId, std::string description) : progId_(std::move(progId)), description_(std::move(description)) {}

  const std::string& ProgId() const noexcept { return progId_; }
  const std::string& Description() const noexcept { return description_; }
  bool Connect() const noexcept { return connected_; }
  void SetConnect(bool connected) noexcept { connected_ = connected; }

  const automation::MemberTable* Members() const noexcept override;

private:
  std::string progId_;
  std::string description_;
  bool connected_ = false;
};

// Loads the manifest's module, when it names one, and checks that a class
// answers to its ProgID when it is to be connected at start-up: errors 53
// and 429 (naming the ProgID) as Start raises them. A client calls it before
// it opens its store, so that a manifest that cannot start changes nothing.
// The module's handle; null when the manifest names none.
PELLAMOR_API void* LoadAddIn(const AddInManifest& manifest);

class PELLAMOR_API AddInHost {
public:
  explicit AddInHost(automation::Ref<Application> application) : application_(std::move(application)) {}
  AddInHost(const AddInHost&) = delete;
  AddInHost& operator=(const AddInHost&) = delete;
  // Shuts down what is still connected.
  ~AddInHost();

  // Loads the manifest's module and, when its LoadBehavior says so, creates
  // the add-in and calls OnConnection (start-up), OnAddInsUpdate and
  // OnStartupComplete. Errors: 53 for a module that cannot be loaded (also
  // one whose file is shorter than its program headers say, cut off by an
  // interrupted copy or update), 429 for a ProgID that no class answers to,
  // 13 for a class that is no add-in.
  void Start(const AddInManifest& manifest);
  // OnBeginShutdown, then OnDisconnection (host shutdown); nothing when no
  // add-in is connected.
  void Shutdown();

  automation::Ref<COMAddIn> AddIn() const noexcept { return addIn_; }

private:
  automation::Ref<Application> application_;
  automation::Ref<automation::Object> instance_;
  automation::Ref<COMAddIn> addIn_;
  void* module_ = nullptr;
};

}  // namespace pellamor::mail
