#pragma once
// The version the About box shows and the printed report's header names.

namespace sievra {

inline constexpr const char* SievraVersion = "Version 1.2.8";

}  // namespace sievra
