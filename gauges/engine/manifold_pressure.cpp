// "Manifold Pressure 0" and "Manifold Pressure 1": each engine's manifold
// pressure, clamped to the range of the needle's calibration rows. The needle
// is the last element: nothing covers it. Tooltip only, no controls, no
// module state.
//
// One definition for both (needle_dial.h), made once per member of the
// family (manifold_pressure.h).
#include "gauges/engine/manifold_pressure.h"

#include "gauges/needle_dial.h"

using namespace velmar_tavrin::manifold_pressure;

// --- Gauge headers ----------------------------------------------------------

constinit GAUGEHDR manifold_pressure0_gauge =
    velmar_tavrin::needle_family_header<kFamily, kMembers, 0, &manifold_pressure0_gauge>();
constinit GAUGEHDR manifold_pressure1_gauge =
    velmar_tavrin::needle_family_header<kFamily, kMembers, 1, &manifold_pressure1_gauge>();
