#pragma once

#include <QString>

namespace vellaro {

// A duration rounded to the second, split for display. Rounding comes first,
// so -0.4 s is 0 s without a sign and 59.6 s is 1 min 0 s.
struct MinutesSecondes {
    bool negatif = false;
    long long minutes = 0;
    int secondes = 0;  // 0..59
};
MinutesSecondes minutesSecondes(double secondes);

// "6 min 8 s", "48 s", "-1 min 5 s".
QString texteMinutesSecondes(double secondes);

} // namespace vellaro
