#include "host/update_plan.h"

#include <utility>

#include "host/element_kinds.h"

namespace panelhost {
namespace {

// The callback of axis A of a Kind record, read from the record when the
// walk reaches it (a record may change its callback between updates).
template <typename Kind, std::size_t A>
bool call_axis(void* element, double& value) {
  auto* record = static_cast<typename Kind::Element*>(element);
  const auto callback = record->*Kind::axes[A].callback;
  if (!callback) return false;
  value = callback(record);
  return true;
}

}  // namespace

std::vector<PlanAxis> build_update_plan(std::span<const ElementNode> elements, std::span<ElementValues> values) {
  std::vector<PlanAxis> plan;
  for (std::size_t i = 0; i < elements.size(); ++i) {
    visit_element(
        elements[i].element,
        [&](auto* record, auto kind) {
          using Kind = decltype(kind);
          [&]<std::size_t... A>(std::index_sequence<A...>) {
            (plan.push_back({&(record->*Kind::axes[A].variable), record, &call_axis<Kind, A>,
                             &(record->*Kind::axes[A].host_value), &values[i].value[A], {}}),
             ...);
          }(std::make_index_sequence<Kind::axes.size()>{});
        },
        [] {});
  }
  return plan;
}

}  // namespace panelhost
