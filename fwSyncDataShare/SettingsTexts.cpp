/*
 * Three-way merge of settings held as texts. InCommon records the state that this object and the
 * file share, and a later Merge compares ours with that record to tell a change made here from one
 * made elsewhere. Plain values are matched by position and company files by path, so the order of
 * values has to be the same on all sides.
 */
#include "fwSyncDataShare/SettingsTexts.h"

namespace pellamor::ombrise {
namespace {

const std::string& PathOf(const CompanyFileTexts& companyFile) { return companyFile.front(); }

void MergeValues(const CompanyFileTexts& ours, const CompanyFileTexts& common, CompanyFileTexts& theirs) {
  // Compares position by position, so the three lists must be equally long. With common "A", ours
  // "A" and theirs "B", the "B" stays; had ours been "C", "C" would replace it.
  for (size_t i = 0; i < ours.size(); ++i)
    if (ours[i] != common[i]) theirs[i] = ours[i];
}

void MergeCompanyFiles(const SettingsTexts& ours, const SettingsTexts& common, SettingsTexts& theirs) {
  // Removals come first: a path that was in common and is gone from ours was removed here, so it
  // leaves theirs too, even if changed there.
  for (const CompanyFileTexts& had : common.companyFiles)
    if (!ours.companyFiles.Contains(PathOf(had)) && theirs.companyFiles.Contains(PathOf(had)))
      theirs.companyFiles.Remove(PathOf(had));
  for (const CompanyFileTexts& companyFile : ours.companyFiles) {
    const CompanyFileTexts* had = common.companyFiles.Find(PathOf(companyFile));
    CompanyFileTexts* now = theirs.companyFiles.Find(PathOf(companyFile));
    if (!had && now)
      *now = companyFile;
    else if (!had)
      theirs.Add(companyFile);
    else if (now)
      MergeValues(companyFile, *had, *now);
    // else removed by the other process since: the removal stands
  }
}

}  // namespace

void SettingsTexts::Add(CompanyFileTexts companyFile) {
  // Copied before the move, because PathOf refers to a string inside the vector that is given
  // away.
  const std::string path = PathOf(companyFile);
  companyFiles.Add(std::move(companyFile), path);
}

SettingsTexts Merge(const SettingsTexts& ours, const SettingsTexts& common, SettingsTexts theirs) {
  for (size_t i = 0; i < ours.values.size(); ++i) {
    // A position beyond common counts as changed, so with an empty common all of ours win. An
    // unchanged value is still written where theirs holds nothing.
    const bool changed = i >= common.values.size() || ours.values[i] != common.values[i];
    if (changed || !theirs.values[i]) theirs.values[i] = ours.values[i];
  }
  MergeCompanyFiles(ours, common, theirs);
  return theirs;
}

SettingsTexts InCommon(const SettingsTexts& ours, const SettingsTexts& previous, const SettingsTexts& file) {
  SettingsTexts common{ours.values, {}};
  for (const CompanyFileTexts& companyFile : ours.companyFiles) {
    if (file.companyFiles.Contains(PathOf(companyFile)))
      common.Add(companyFile);
    else if (const CompanyFileTexts* had = previous.companyFiles.Find(PathOf(companyFile)))
      common.Add(*had);
  }
  for (const CompanyFileTexts& had : previous.companyFiles)
    if (!ours.companyFiles.Contains(PathOf(had)) && file.companyFiles.Contains(PathOf(had))) common.Add(had);
  return common;
}

}  // namespace pellamor::ombrise
