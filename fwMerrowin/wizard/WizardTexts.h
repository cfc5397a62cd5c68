// The wizard's texts that the code chooses, and its design-time look: the
// texts, colours and places of every control, kept as written.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "fwSyncDataShare/EnumTypes.h"
#include "platform/forms/Control.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/Controls.h"

namespace pellamor::forms {
class Form;
}

namespace pellamor::kantrell {

struct WizardControls;

// The size both wizards share: their width, and where their pages' panels lie.
inline constexpr int32_t kWizardWidth = 540;
inline constexpr int32_t kWizardPanelTop = 64;
inline constexpr int32_t kWizardPanelHeight = 400;
// Page titles in green.
inline constexpr forms::Color kHeadingGreen = forms::Rgb(0, 128, 0);

// A page's title, bold green, and a text across the page.
void PageHeading(forms::Label& label, const char* text, int32_t top);
void PageText(forms::Label& label, const char* text, int32_t top, int32_t height, int32_t left = 12);
// The five step captions and the four arrows between them.
void LayOutSteps(forms::ControlArray<forms::Label>& steps, forms::ControlArray<forms::PictureBox>& arrows,
                 const std::array<const char*, 5>& captions);

// The run page's counts: matched in green, unmatched in dark red.
inline constexpr forms::Color kMatchedTally = forms::Rgb(0, 128, 0);
inline constexpr forms::Color kUnmatchedTally = forms::Rgb(128, 0, 0);

inline constexpr const char* kNoContactFoldersText =
    "You do not have any contact folders available to synchronize with  You will need to create a contact folder in "
    "order to synchronize with Tandera.";
inline constexpr const char* kFirstRunCopy =
    "Click Setup below to begin setting up your synchronization preferences.  We highly recommend that you back up "
    "both your Outlook data and your Fenwold company file before you synchronize for the first time.  Click Help for "
    "details on how to perform these back ups.";
inline constexpr const char* kRegularCopy =
    "You can change your synchronization settings below by clicking Setup.  It is always a good idea to back up your "
    "Fenwold data before synchronizing.";
inline constexpr const char* kSelectEntityText =
    "You must select at least one entity group (customers or vendors) to synchronize.";

// The summaries of page 0, as their labels take them ("&&" shows one "&").
const char* ListsSummary(bool customers, bool jobs, bool vendors);
const char* ExclusionsSummary(bool personal, bool privateOnes);
// None for a conflict rule the summary does not name: the label keeps its text.
std::optional<const char*> ConflictSummary(ombrise::fwConflictAction action);

// Sets every control of the wizard to its design-time text, colour and place.
void LayOutWizard(forms::Form& form, WizardControls& ui);

}  // namespace pellamor::kantrell
