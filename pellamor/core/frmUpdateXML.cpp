/*
 * Keeps one presenter for the whole process and shows the parser notice through it when the
 * builder's hook fires.
 */
#include "pellamor/core/frmUpdateXML.h"

#include <atomic>

#include "pellamor/core/xmlBldr.h"
#include "platform/system/Shell.h"

namespace pellamor {

namespace {

std::atomic<ModalNoticePresenter> installedPresenter{nullptr};

void ShowParserNotice() {
  // Loaded once into a local, so a presenter replaced by another thread meanwhile cannot turn null
  // between test and call.
  if (const ModalNoticePresenter present = installedPresenter.load()) {
    frmUpdateXML notice;
    present(notice);
  }
}

}  // namespace

void frmUpdateXML::Label2_Click() { winsys::ShellOpen(kInstallerAddress); }

ModalNoticePresenter SetParserNoticePresenter(ModalNoticePresenter presenter) noexcept {
  SetParserNoticeHook(presenter ? &ShowParserNotice : nullptr);
  return installedPresenter.exchange(presenter);
}

}  // namespace pellamor
