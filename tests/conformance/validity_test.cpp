// One walk over every gauge of both modules, here and under the Windows
// loader: every record the host reads is well formed, every bitmap an element
// names is in the module and decodes, every needle row's degrees field is the
// host's (0), and no mouse row carries a key event or handler data.
#include "host/bitmap.h"
#include "host/element_kinds.h"
#include "tests/conformance/module_fixture.h"
#include "host/record_check.h"

namespace conformance {
namespace {

class ValidityTest : public ModuleTest, public testing::WithParamInterface<const char*> {};

TEST_P(ValidityTest, EveryGaugeIsWellFormed) {
  panelhost::ModuleLibrary& module = load(GetParam());
  const std::vector<GAUGEHDR*> gauges = panelhost::check_gauge_table(module);
  for (GAUGEHDR* header : gauges) {
    SCOPED_TRACE(header->gauge_name);
    panelhost::GaugeInstance& gauge = host.install(module, header->gauge_name);
    EXPECT_FALSE(gauge.mouse_rows().empty());
    // Rows carry no key event and no handler data of their own: a handler
    // sends what it sends.
    for (const MOUSERECT& row : gauge.mouse_rows()) {
      EXPECT_EQ(row.key_event_id, 0u);
      EXPECT_EQ(row.handler_data, nullptr);
    }
    for (const panelhost::ElementNode& node : gauge.elements()) {
      const ELEMENT_HEADER* element = node.element;
      EXPECT_EQ(element->gauge_header, header);
      for (const panelhost::ElementPicture& picture : panelhost::element_pictures(element)) {
        const std::uint32_t id = picture.id;
        SCOPED_TRACE(panelhost::bitmap_name(id));
        const auto bytes = module.resource(panelhost::kResourceTypeBitmap, id);
        ASSERT_TRUE(bytes.has_value());
        EXPECT_NO_THROW(panelhost::decode_bitmap(*bytes, panelhost::bitmap_name(id)));
      }
      if (element->kind == ELEMENT_KIND_NEEDLE) {
        const auto* needle = reinterpret_cast<const ELEMENT_NEEDLE*>(element);
        EXPECT_GE(needle->nonlinearity_rows, 2u);
        for (std::uint32_t row = 0; row < needle->nonlinearity_rows; ++row)
          EXPECT_EQ(conformance::bits(needle->nonlinearity[row].degrees), 0u);
      }
    }
    host.update(gauge);
  }
}

INSTANTIATE_TEST_SUITE_P(BothModules, ValidityTest, testing::Values("Velmar_Tavrin", "quadrant"));

}  // namespace
}  // namespace conformance
