#include "host/render/strip.h"

#include <algorithm>
#include <cmath>

namespace panelhost::render {

double strip_pitch(double minimum, double maximum, std::int32_t strip_size, std::int32_t window_size) {
  const double range = std::abs(maximum - minimum);
  if (range == 0.0 || !std::isfinite(range)) return 0.0;
  const double travel = std::max(0.0, static_cast<double>(strip_size) - static_cast<double>(window_size));
  const double pitch = travel / range;
  return pitch >= 1.0 ? std::floor(pitch) : pitch;
}

std::optional<double> strip_shift(double value, double minimum, double maximum, std::int32_t strip_size,
                                  std::int32_t window_size) {
  const double pitch = strip_pitch(minimum, maximum, strip_size, window_size);
  if (pitch == 0.0) return 0.0;
  if (std::isnan(value)) return std::nullopt;
  // How far the value lies from the minimum toward the maximum, held to the
  // range; exact for whole values, with no quotient of the range in it.
  const double range = std::abs(maximum - minimum);
  const double distance = std::clamp(maximum > minimum ? value - minimum : minimum - value, 0.0, range);
  if (pitch >= 1.0) return std::round(distance * pitch);
  // A fractional pitch is travel / range: multiplying by the travel before
  // dividing by the range rounds once, so a value whose place lies exactly
  // half way between two pixels is seen as such and goes to the farther one.
  const double travel = static_cast<double>(strip_size) - static_cast<double>(window_size);
  return std::round(distance * travel / range);
}

}  // namespace panelhost::render
