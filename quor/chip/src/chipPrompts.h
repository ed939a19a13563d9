#pragma once
// The status prompts of the editing modes.

namespace quor {

inline constexpr const char* HelpPrompt = "For Help, press F1";
inline constexpr const char* WirePrompt = "Place wires using click-and-drag operations";
inline constexpr const char* BufferSwitchPrompt =
    "Click on opamps or switches within IO Cells to activate/deactivate";
inline constexpr const char* DeletePrompt = "Delete IPmodules and/or wires by clicking on them";

}  // namespace quor
