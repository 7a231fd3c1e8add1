#pragma once
// The kind of object a navigator node stands for. There is no list of kinds:
// each feature declares its own by name (NodeKindNamed) beside its frames or
// in its core, where another feature that shows such nodes finds it. The
// kind is a number made from the name at compile time, so it is stored in a
// node as it is and serves as a case label.
#include <cstdint>
#include <string_view>

namespace torvane {

struct TNodeKind {
    int Value = 0;
    friend constexpr bool operator==(TNodeKind, TNodeKind) = default;
};

// A node without an object.
inline constexpr TNodeKind kNoNode{};

// The kind of that name: FNV-1a of the name, kept positive and never that of
// kNoNode.
constexpr TNodeKind NodeKindNamed(std::string_view name) {
    std::uint32_t hash = 2166136261u;
    for (char c : name)
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    const int value = static_cast<int>(hash & 0x7fffffffu);
    return TNodeKind{value == 0 ? 1 : value};
}

} // namespace torvane
