#pragma once

#include <cmath>
#include <concepts>
#include <limits>
#include <optional>

namespace velorin {

// A number cut toward zero to the whole number T holds, as a cast cuts it;
// none when it is no number or lies outside T's range, where a cast would
// make one up.
template <std::integral T> std::optional<T> WholeNumberOf(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    const double whole = std::trunc(value);
    const double above = std::ldexp(1.0, std::numeric_limits<T>::digits);
    const double lowest = std::numeric_limits<T>::is_signed ? -above : 0.0;
    if (whole < lowest || whole >= above)
        return std::nullopt;
    return static_cast<T>(whole);
}

// A number rounded to the nearest whole number T holds, a half to the even
// neighbour; none when it is no number or the rounded value lies outside
// T's range.
template <std::integral T> std::optional<T> RoundedWholeOf(double value)
{
    return WholeNumberOf<T>(std::nearbyint(value));
}

} // namespace velorin
