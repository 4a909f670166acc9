// The element kinds' axis tables: each axis reads its own fields of the
// record. Evaluation, the record checks, inspect and the live page's ranges
// all read a record through these tables, so an axis that read another
// axis's field would be wrong everywhere at once (a moving image's y range
// reported from its x range, say). Every field below holds a value of its
// own, so no axis can read another's and still pass.
#include "host/element_kinds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

double GAUGE_CALL moving_x(ELEMENT_MOVING_IMAGE*) { return 0.0; }
double GAUGE_CALL moving_y(ELEMENT_MOVING_IMAGE*) { return 1.0; }
double GAUGE_CALL sprite_x(ELEMENT_SPRITE*) { return 0.0; }
double GAUGE_CALL sprite_y(ELEMENT_SPRITE*) { return 1.0; }
double GAUGE_CALL sprite_rotation(ELEMENT_SPRITE*) { return 2.0; }
double GAUGE_CALL slider_x(ELEMENT_SLIDER*) { return 0.0; }
double GAUGE_CALL slider_y(ELEMENT_SLIDER*) { return 1.0; }

// What an axis reads from the record; NaN-free sentinels, 0 where the kind
// has no such field.
struct AxisFields {
  std::string name;
  std::uint32_t variable;
  const void* callback;
  double scale, minimum, maximum, host_value;
};

template <typename Record>
std::vector<AxisFields> axes_read(Record& record) {
  std::vector<AxisFields> read;
  for (const auto& axis : panelhost::ElementKind<Record>::axes)
    read.push_back({axis.name, (record.*axis.variable).id, reinterpret_cast<const void*>(record.*axis.callback),
                    axis.scale ? record.*axis.scale : 0.0, axis.minimum ? record.*axis.minimum : 0.0,
                    axis.maximum ? record.*axis.maximum : 0.0, record.*axis.host_value});
  return read;
}

void expect_axes(const std::vector<AxisFields>& read, const std::vector<AxisFields>& expected) {
  ASSERT_EQ(read.size(), expected.size());
  for (std::size_t a = 0; a < expected.size(); ++a) {
    SCOPED_TRACE(expected[a].name);
    EXPECT_EQ(read[a].name, expected[a].name);
    EXPECT_EQ(read[a].variable, expected[a].variable);
    EXPECT_EQ(read[a].callback, expected[a].callback);
    EXPECT_EQ(read[a].scale, expected[a].scale);
    EXPECT_EQ(read[a].minimum, expected[a].minimum);
    EXPECT_EQ(read[a].maximum, expected[a].maximum);
    EXPECT_EQ(read[a].host_value, expected[a].host_value);
  }
}

const void* fn(auto* callback) { return reinterpret_cast<const void*>(callback); }

TEST(ElementKinds, AMovingImagesYRangeIsReadFromItsYFields) {
  ELEMENT_MOVING_IMAGE image{};
  image.source_var_x.id = 11;
  image.min_x = 1.0;
  image.max_x = 2.0;
  image.source_var_y.id = 12;
  image.min_y = 3.0;
  image.max_y = 4.0;
  image.value_callback_x = moving_x;
  image.value_callback_y = moving_y;
  image.host_value_x = 5.0;
  image.host_value_y = 6.0;
  //                        axis  variable callback       scale min  max  host value
  expect_axes(axes_read(image),
              {{"x", 11, fn(moving_x), 0.0, 1.0, 2.0, 5.0}, {"y", 12, fn(moving_y), 0.0, 3.0, 4.0, 6.0}});
}

TEST(ElementKinds, SpriteAndSliderAxesReadTheirOwnVariablesScalesAndCallbacks) {
  ELEMENT_SPRITE sprite{};
  sprite.source_var_x.id = 21;
  sprite.scale_x = 1.5;
  sprite.source_var_y.id = 22;
  sprite.scale_y = 2.5;
  sprite.source_var_rotation.id = 23;
  sprite.scale_rotation = 3.5;
  sprite.value_callback_x = sprite_x;
  sprite.value_callback_y = sprite_y;
  sprite.value_callback_rotation = sprite_rotation;
  sprite.host_value_x = 7.0;
  sprite.host_value_y = 8.0;
  sprite.host_value_rotation = 9.0;
  //                         axis        variable callback              scale min  max  host value
  expect_axes(axes_read(sprite), {{"x", 21, fn(sprite_x), 1.5, 0.0, 0.0, 7.0},
                                  {"y", 22, fn(sprite_y), 2.5, 0.0, 0.0, 8.0},
                                  {"rotation", 23, fn(sprite_rotation), 3.5, 0.0, 0.0, 9.0}});

  ELEMENT_SLIDER slider{};
  slider.source_var_x.id = 31;
  slider.scale_x = 4.5;
  slider.value_callback_x = slider_x;
  slider.source_var_y.id = 32;
  slider.scale_y = 5.5;
  slider.value_callback_y = slider_y;
  slider.host_value_x = 10.0;
  slider.host_value_y = 11.0;
  expect_axes(axes_read(slider),
              {{"x", 31, fn(slider_x), 4.5, 0.0, 0.0, 10.0}, {"y", 32, fn(slider_y), 5.5, 0.0, 0.0, 11.0}});
}

}  // namespace
