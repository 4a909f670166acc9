#include "strip.h"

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
  const double along = std::clamp((value - minimum) / (maximum - minimum), 0.0, 1.0);
  return std::round(along * std::abs(maximum - minimum) * pitch);
}

}  // namespace panelhost::render
