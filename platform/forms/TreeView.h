// The tree of the wizard's accept page and the settings wizard: nodes under
// parents by key, each with its text, bold, expanded and back colour.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/automation/Export.h"
#include "platform/forms/Control.h"

namespace pellamor::forms {

class TreeView;

class PELLAMOR_API TreeNode {
public:
  TreeNode(TreeView& tree, std::string key, std::string parentKey, std::string text)
      : tree_(tree), key_(std::move(key)), parentKey_(std::move(parentKey)), text_(std::move(text)) {}

  const std::string& Key() const noexcept { return key_; }
  // Empty for a root node.
  const std::string& ParentKey() const noexcept { return parentKey_; }
  const std::string& Text() const noexcept { return text_; }
  bool Bold() const noexcept { return bold_; }
  void SetBold(bool bold);
  bool Expanded() const noexcept { return expanded_; }
  void SetExpanded(bool expanded);
  Color BackColor() const noexcept { return backColor_; }
  void SetBackColor(Color color);

private:
  TreeView& tree_;
  std::string key_;
  std::string parentKey_;
  std::string text_;
  bool bold_ = false;
  bool expanded_ = false;
  Color backColor_ = Rgb(255, 255, 255);
};

// Errors the tree raises, as its original did.
inline constexpr int32_t kTreeKeyNotFound = 35601;
inline constexpr int32_t kTreeKeyNotUnique = 35602;

class PELLAMOR_API TreeView : public Control {
public:
  using Control::Control;

  // A node under parentKey (empty: a root). Error 35602 for a key in use,
  // 35601 for a parent that is not there. Keys compare as written.
  TreeNode& Add(std::string_view parentKey, std::string key, std::string text);
  void Clear();
  // Error 35601 for a key that is not there.
  TreeNode& Node(std::string_view key) const;
  // The nodes in the order they were added.
  const std::vector<std::unique_ptr<TreeNode>>& Nodes() const noexcept { return nodes_; }

private:
  friend class TreeNode;
  TreeNode* Find(std::string_view key) const;
  using Control::Changed;

  std::vector<std::unique_ptr<TreeNode>> nodes_;
  std::unordered_map<std::string, TreeNode*> byKey_;
};

}  // namespace pellamor::forms
