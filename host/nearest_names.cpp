/*
 * Suggests known names close to one that was not found. A case-insensitive edit distance scores
 * each candidate, and nearest_names filters, ranks and removes duplicates. did_you_mean and
 * nearest_hint turn the survivors into the end of a message.
 */
#include "host/nearest_names.h"

#include <algorithm>
#include <numeric>

#include "host/input_files.h"

namespace panelhost {
namespace {

constexpr std::size_t kLongestName = 256;

// Only ASCII capitals fold, so every other byte, non-ASCII ones included, compares as it is.
char folded(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::size_t name_distance(std::string_view a, std::string_view b) {
  // One row of the distance table at a time.
  std::vector<std::size_t> row(b.size() + 1);
  // The first row is the distance from the empty prefix of a to each prefix of b: j insertions.
  std::iota(row.begin(), row.end(), std::size_t{0});
  for (std::size_t i = 1; i <= a.size(); ++i) {
    // diagonal carries the previous row's value at j-1 before it is overwritten, the cell the
    // substitution step needs.
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      const std::size_t substitute = diagonal + (folded(a[i - 1]) == folded(b[j - 1]) ? 0 : 1);
      row[j] = std::min({above + 1, row[j - 1] + 1, substitute});
      diagonal = above;
    }
  }
  return row[b.size()];
}

std::vector<std::string> nearest_names(std::string_view name, std::span<const std::string> known, std::size_t most) {
  // The length limit also bounds the distance table, which grows with the product of the two
  // lengths.
  if (name.size() > kLongestName) return {};
  struct Near {
    std::size_t distance;
    std::size_t order;
  };
  std::vector<Near> near;
  for (std::size_t i = 0; i < known.size(); ++i) {
    if (known[i].size() > kLongestName) continue;
    const std::size_t distance = name_distance(name, known[i]);
    // Kept when three times the distance is at most the longer length: 'flap' against 'flaps' is 1
    // edit, 3 <= 5, kept; two edits between four-letter names give 6 > 4, dropped.
    if (3 * distance <= std::max(name.size(), known[i].size())) near.push_back({distance, i});
  }
  // A stable sort keeps equal distances in the order of `known`, which the tie rule needs.
  std::stable_sort(near.begin(), near.end(), [](const Near& a, const Near& b) { return a.distance < b.distance; });
  std::vector<std::string> names;
  for (const Near& n : near) {
    // Only names about as near as the nearest: one slip away from the
    // nearest's one, not a name that merely shares a word.
    if (names.size() == most || n.distance > 2 * near.front().distance) break;
    // The same name twice in `known` is offered once.
    if (std::find(names.begin(), names.end(), known[n.order]) == names.end()) names.push_back(known[n.order]);
  }
  return names;
}

std::string did_you_mean(std::span<const std::string> names) {
  if (names.empty()) return "";
  std::string text = "did you mean ";
  for (std::size_t i = 0; i < names.size(); ++i) {
    // Names before the last are joined by commas, and the last by " or ".
    if (i > 0) text += i + 1 == names.size() ? " or " : ", ";
    text += '\'';
    text += printable(names[i], 80);
    text += '\'';
  }
  return text + "?";
}

std::string nearest_hint(std::string_view name, std::span<const std::string> known) {
  const std::string text = did_you_mean(nearest_names(name, known));
  if (text.empty()) return text;
  std::string hint = " (";
  hint += text;
  hint += ')';
  return hint;
}

}  // namespace panelhost
