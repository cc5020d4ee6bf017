#pragma once
// What the bot is busy with inside a level, as a state machine: its states, and every move
// between them with its cause, listed here and nowhere else. A move not in the list is a
// fault in the bot.
//
//   Quest  -> Disarm  a trap seen ahead on the way
//   Quest  -> GoHide  the monster near, in plain view, or coming to a noise the bot made
//   Quest  -> Flee    the same, with no hiding place at hand
//   Disarm -> Quest   the trap disarmed, or no way to get at it
//   Disarm -> GoHide  as from Quest
//   Disarm -> Flee    as from Quest
//   GoHide -> Hidden  inside the bed or cupboard
//   GoHide -> Quest   calm again, too long on the way, or seen on it (then at once another
//                     place or a flight)
//   Hidden -> Listen  out of the place (the heart calm, or torn out of it)
//   Listen -> Quest   still quiet after a moment by the place
//   Listen -> GoHide  the heart again just out: straight back in
//   Flee   -> Quest   calm again, or fled long enough
//   Flee   -> GoHide  a hiding place within reach unseen (chased, or at the flight's end)
//   Flee   -> Flee    on to the next place ahead of the monster

#include <array>
#include <cassert>

namespace autoplay {

enum class BotState {
    Quest,   ///< on its way to the step at hand, and using it
    Disarm,  ///< taking on a trap that lies on the way
    GoHide,  ///< on its way into a hiding place
    Hidden,  ///< inside one, listening
    Listen,  ///< just out, standing by it a moment
    Flee,    ///< getting away where no hiding place is at hand
};

class BotStates {
  public:
    BotState state() const { return _state; }
    bool Is(BotState s) const { return _state == s; }

    /// Moves to `to`; staying put is always allowed.
    void Go(BotState to) {
        assert(to == _state || Allowed(_state, to));
        _state = to;
    }
    /// A new level: the quest first.
    void Reset() { _state = BotState::Quest; }

    static constexpr bool Allowed(BotState from, BotState to) {
        for (const auto& [a, b] : kMoves) {
            if (a == from && b == to) {
                return true;
            }
        }
        return false;
    }

  private:
    struct Move {
        BotState from, to;
    };
    static constexpr std::array<Move, 14> kMoves{{
        {BotState::Quest, BotState::Disarm},
        {BotState::Quest, BotState::GoHide},
        {BotState::Quest, BotState::Flee},
        {BotState::Disarm, BotState::Quest},
        {BotState::Disarm, BotState::GoHide},
        {BotState::Disarm, BotState::Flee},
        {BotState::GoHide, BotState::Hidden},
        {BotState::GoHide, BotState::Quest},
        {BotState::Hidden, BotState::Listen},
        {BotState::Listen, BotState::Quest},
        {BotState::Listen, BotState::GoHide},
        {BotState::Flee, BotState::Quest},
        {BotState::Flee, BotState::GoHide},
        {BotState::Flee, BotState::Flee},
    }};

    BotState _state = BotState::Quest;
};

}  // namespace autoplay
