#pragma once

// The four settings of the LVZ fan: the window's scroll bars and the command
// line accept the same ranges and start from the same values.

namespace vellaro {

struct PlageLvz {
    int min;
    int max;
    int depart;
};

inline constexpr PlageLvz kPlageDeltaV{-100, 100, -60};   // velocity change, hundredths of km/s
inline constexpr PlageLvz kPlageProfLvz{5, 300, 100};     // depth of the discontinuity, km
inline constexpr PlageLvz kPlageFoyerLvz{0, 100, 10};     // focus depth, km
inline constexpr PlageLvz kPlageNbRaisLvz{100, 2000, 800};

} // namespace vellaro
