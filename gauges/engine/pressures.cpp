// "Fuel Pressure 0/1" and "Oil Pressure 0/1": each engine's fuel pressure and
// oil pressure on a half-round scale over the top of the dial, each needle
// clamped to 0..its pair's full scale. The needle is the last element:
// nothing covers it. Tooltip only, no controls, no module state.
//
// One definition for all (needle_dial.h), made once per member, each pair a
// family of its own (pressures.h).
#include "gauges/engine/pressures.h"

#include "gauges/needle_dial.h"

using namespace velmar_tavrin::pressures;

// --- Gauge headers ----------------------------------------------------------

constinit GAUGEHDR fuel_pressure0_gauge =
    velmar_tavrin::needle_family_header<family(kFuel), kMembers, 0, &fuel_pressure0_gauge>();
constinit GAUGEHDR fuel_pressure1_gauge =
    velmar_tavrin::needle_family_header<family(kFuel), kMembers, 1, &fuel_pressure1_gauge>();
constinit GAUGEHDR oil_pressure0_gauge =
    velmar_tavrin::needle_family_header<family(kOil), kMembers, 2, &oil_pressure0_gauge>();
constinit GAUGEHDR oil_pressure1_gauge =
    velmar_tavrin::needle_family_header<family(kOil), kMembers, 3, &oil_pressure1_gauge>();
