/*
 * Keeps a tree's nodes in the order they were added, with a map from key to node beside the list.
 * The list owns the nodes and the map only points at them, so both change together.
 */
#include "platform/forms/TreeView.h"

#include "platform/automation/ComError.h"

namespace pellamor::forms {

void TreeNode::SetBold(bool bold) {
  bold_ = bold;
  tree_.Changed();
}

void TreeNode::SetExpanded(bool expanded) {
  expanded_ = expanded;
  tree_.Changed();
}

void TreeNode::SetBackColor(Color color) {
  backColor_ = color;
  tree_.Changed();
}

TreeNode& TreeView::Add(std::string_view parentKey, std::string key, std::string text) {
  if (Find(key) != nullptr) throw automation::ComError(kTreeKeyNotUnique, Name(), "Key is not unique in collection");
  // Called for its error alone: a missing parent throws before anything is added.
  if (!parentKey.empty()) Node(parentKey);
  // The key is copied here because the next line moves it into the map.
  nodes_.push_back(std::make_unique<TreeNode>(*this, key, std::string(parentKey), std::move(text)));
  byKey_.emplace(std::move(key), nodes_.back().get());
  Changed();
  return *nodes_.back();
}

void TreeView::Clear() {
  nodes_.clear();
  byKey_.clear();
  Changed();
}

TreeNode& TreeView::Node(std::string_view key) const {
  TreeNode* node = Find(key);
  if (node == nullptr) throw automation::ComError(kTreeKeyNotFound, Name(), "Element not found");
  return *node;
}

TreeNode* TreeView::Find(std::string_view key) const {
  const auto found = byKey_.find(std::string(key));
  return found == byKey_.end() ? nullptr : found->second;
}

}  // namespace pellamor::forms
