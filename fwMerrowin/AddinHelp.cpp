/*
 * Finds the page for a help topic number and opens it, and opens the two web pages. ShowHelpTopic
 * asks HelpTopicPage for the page, takes the first page when the answer is empty, and shows it in
 * the host's viewer or, without one, in a shell viewer on the add-in's folder. The web pages go
 * another way: their addresses come from the settings and are handed straight to the shell.
 */
#include "fwMerrowin/AddinHelp.h"

#include <dlfcn.h>

#include <array>
#include <filesystem>
#include <string>

#include "fwMerrowin/AddinState.h"
#include "fwSyncDataShare/fwSyncDataShare.h"
#include "platform/forms/Host.h"
#include "platform/system/Shell.h"

namespace pellamor::kantrell {
namespace {

// The pages of the help's topics 1 to 48, in order.
constexpr std::array<std::string_view, 48> kHelpPages = {
    "/Topics/Welcome.html",
    "/Topics/ov_quickstartOL2FW.html",
    "/Topics/ov_config_mapping.html",
    "/Topics/ov_preferences.html",
    "/Topics/ov_tandera.html",
    "/Topics/task_merge_conflicts.html",
    "/Topics/ov_duplicate_record.html",
    "/Topics/task_map_fields.html",
    "/Topics/ov_delete_record.html",
    "/Topics/ov_troubleshooting.html",
    "/Topics/ov_sync_issues.html",
    "/Topics/task_config_mapping.html",
    "/Topics/task_sort_contacts.html",
    "/Topics/task_view_vendors.html",
    "/Topics/task_view_customers.html",
    "/Topics/ov_quickstart.html",
    "/Topics/ov_toolbar.html",
    "/Topics/more_help.html",
    "/Topics/IDH_confirm_file.html",
    "/Topics/IDH_choose_contacts.html",
    "/Topics/task_map_fields.html",
    "/Topics/task_map_fields.html",
    "/Topics/IDH_setup_complete.html",
    "/Topics/IDH_sync_settings_confirm.html",
    "/Topics/IDH_sync_settings_choose.html",
    "/Topics/IDH_sync_settings_map_customers.html",
    "/Topics/IDH_sync_settings_map_vendors.html",
    "/Topics/IDH_sync_settings_view_confirm.html",
    "/Topics/IDH_sync_settings_finish.html",
    "/Topics/IDH_error_duplicate.html",
    "/Topics/IDH_error_conflict.html",
    "/Topics/IDH_error_general.html",
    "/Topics/IDH_splash.html",
    "/Topics/IDH_error_no_FW.html",
    "/Topics/IDH_error_close_dlg.html",
    "/Topics/IDH_error_access_denied.html",
    "/Topics/IDH_error_sample_company.html",
    "/Topics/IDH_error_unsupported_FW.html",
    "/Topics/IDH_error_connect.html",
    "/Topics/IDH_error_critical.html",
    "/Topics/IDH_select_outlook_folder.html",
    "/Topics/IDH_exclude_categories_for_fenwold.html",
    "/Topics/IDH_error_conflict.html",
    "/Topics/IDH_set_categories_for_new_contacts.html",
    "/Topics/IDH_set_categories_for_new_contacts.html",
    "/Topics/IDH_accept_changes.html",
    "/Topics/IDH_set_conflict_action.html",
    "/Topics/IDH_setup_complete.html",
};

// The help: one folder of pages beside the add-in (fwtandera/), where the
// compiled help file lay; its first page stands for the file's default page.
constexpr std::string_view kHelpFolder = "fwtandera";
// The leading slash joins the page to the folder: "fwtandera" and this give
// "fwtandera/Topics/Welcome.html".
constexpr std::string_view kHelpFirstPage = "/Topics/Welcome.html";

// The folder this library was loaded from, where the help lies.
std::filesystem::path AddinFolder() {
  // The host's entry says where the add-in's module lies; without one, the
  // folder of these classes.
  if (const std::string& folder = ThreadAddinState().AddinFolder; !folder.empty()) return folder;
  // Looks up the module that contains this function's own address, which is this library and not
  // the program that loaded it. When no file name is found, the folder is empty.
  Dl_info info{};
  if (dladdr(reinterpret_cast<const void*>(&AddinFolder), &info) == 0 || !info.dli_fname) return {};
  // Drops the library's file name: "/opt/addin/lib.so" gives "/opt/addin".
  return std::filesystem::path(info.dli_fname).parent_path();
}

}  // namespace

std::string_view HelpTopicPage(int32_t helpID) {
  // Topics count from 1 and the array from 0, so topic 1 is index 0 and topic 48 is index 47. The
  // check comes before the cast, which would turn a negative index into a huge one. A page's place
  // is its topic number, so removing a repeated entry from the table would shift the topics after
  // it.
  if (helpID < 1 || helpID > static_cast<int32_t>(kHelpPages.size())) return {};
  return kHelpPages[static_cast<size_t>(helpID - 1)];
}

void ShowHelpTopic(int32_t helpID) {
  std::string_view page = HelpTopicPage(helpID);
  if (page.empty()) page = kHelpFirstPage;
  const std::string path = std::string(kHelpFolder) + std::string(page);
  // Both viewers get the same relative path; the add-in's folder is worked out only when the host
  // supplies no viewer.
  if (forms::HelpViewer* help = ThreadAddinState().Help) return help->ShowPage(path);
  forms::ShellHelpViewer(AddinFolder()).ShowPage(path);
}

void ShowWebPage(ktWebPage page) {
  switch (page) {
    case ktHelpPage:
      winsys::ShellOpen(SyncSettings().HelpWebPage());
      break;
    case ktUpdatesPage:
      winsys::ShellOpen(SyncSettings().UpdatesWebPage());
      break;
    default:
      break;
  }
}

}  // namespace pellamor::kantrell
