// "Radiator Temp 0/1" and "Oil Temp 0/1": coolant and oil temperature of each
// engine on a half-round scale over the top of the dial. Each needle follows
// its engine's coolant or oil temperature (degrees Rankine), clamped to the
// scale's range, so that NaN and cold engines rest on the scale's first mark;
// an overlay (square bezel, glass, hub cap, unit legend) covers it. Tooltip
// only, no controls, no module state.
//
// One definition for all (needle_dial.h), made once per member of the family
// (temperatures.h).
#include "gauges/engine/temperatures.h"

#include "gauges/needle_dial.h"

using namespace velmar_tavrin::temperatures;

// --- Gauge headers ----------------------------------------------------------

constinit GAUGEHDR radiator_temp0_gauge =
    velmar_tavrin::needle_family_header<kFamily, kMembers, 0, &radiator_temp0_gauge>();
constinit GAUGEHDR radiator_temp1_gauge =
    velmar_tavrin::needle_family_header<kFamily, kMembers, 1, &radiator_temp1_gauge>();
constinit GAUGEHDR oil_temp0_gauge = velmar_tavrin::needle_family_header<kFamily, kMembers, 2, &oil_temp0_gauge>();
constinit GAUGEHDR oil_temp1_gauge = velmar_tavrin::needle_family_header<kFamily, kMembers, 3, &oil_temp1_gauge>();
