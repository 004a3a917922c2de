#pragma once
// Menu nodes made by hand, for tests that build or edit a tree. Header-only;
// include as "support/MenuNodes.h".
#include <memory>
#include <string>
#include <string_view>

#include "core/MenuModel.h"

namespace mv::test {

// A node of a kind (tags::Command, tags::Popup, ...) with its key and caption.
inline MenuNode makeNode(const std::string& key, std::string_view tag, const std::string& text = "x") {
    MenuNode n;
    n.key = key;
    n.tag = std::string(tag);
    n.text = text;
    return n;
}

// A new command to insert, as the editor makes one: its target not yet
// found, so it shows the broken-link image.
inline std::unique_ptr<MenuNode> newCommand(const std::string& key, const std::string& text) {
    auto n = std::make_unique<MenuNode>(makeNode(key, tags::Command, text));
    n->image = std::string(images::BrokenLink);
    return n;
}

}  // namespace mv::test
