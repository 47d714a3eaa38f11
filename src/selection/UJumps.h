#pragma once

#include <array>

class TChannel;
class TChannelTreeModel;

// The twelve jumps of F3 to F8 and of the GoTo window, named as the GoTo window's buttons.
// The numbers are what the keys give (F3 0 to F8 5, with Ctrl 6 to 11): kind / 2 is the
// property (bookmarked, ticked, encrypted, free to air, radio, TV), an odd kind walks forward
// and an even kind backward.
enum TJumpKind : int {
    jkPrevBookmark = 0,
    jkNextBookmark = 1,
    jkPrevChecked = 2,
    jkNextChecked = 3,
    jkPrevEncrypted = 4,
    jkNextEncrypted = 5,
    jkPrevFTA = 6,
    jkNextFTA = 7,
    jkPrevRadio = 8,
    jkNextRadio = 9,
    jkPrevTV = 10,
    jkNextTV = 11,
};
inline constexpr int JumpKindCount = 12;

// The jump of a property (kind / 2) in one direction.
constexpr TJumpKind JumpKindOf(int property, bool forward) {
    return static_cast<TJumpKind>(2 * property + (forward ? 1 : 0));
}
constexpr int JumpProperty(int kind) {
    return kind / 2;
}
constexpr bool JumpsForward(int kind) {
    return kind % 2 == 1;
}

bool MatchesJump(const TChannel& c, int kind);

// The row of the first top-level node in the kind's direction from startRow (not
// testing startRow itself, never wrapping) whose channel matches; -1 when there is none or
// startRow is not a row of the tree.
int FindNextMatching(const TChannelTreeModel& tree, int startRow, int kind);

// For each kind, whether FindNextMatching from startRow would find a node. One walk over
// the nodes before startRow and one over those after it, however many kinds there are;
// all false when startRow is not a row of the tree.
std::array<bool, JumpKindCount> JumpAvailability(const TChannelTreeModel& tree, int startRow);
