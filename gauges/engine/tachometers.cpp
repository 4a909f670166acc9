// "Tachometer 0" and "Tachometer 1": engine speed on a dial that both share.
// Each needle follows its engine's rpm, clamped to the dial's range; an
// overlay (glass, bezel, unit legend) covers it. Tooltip only, no controls,
// no module state.
//
// One definition for both (needle_dial.h), made once per member of the
// family (tachometers.h).
#include "gauges/engine/tachometers.h"

#include "gauges/needle_dial.h"

using namespace velmar_tavrin::tachometers;

// --- Gauge headers ----------------------------------------------------------

constinit GAUGEHDR tachometer0_gauge = velmar_tavrin::needle_family_header<kFamily, kMembers, 0, &tachometer0_gauge>();
constinit GAUGEHDR tachometer1_gauge = velmar_tavrin::needle_family_header<kFamily, kMembers, 1, &tachometer1_gauge>();
