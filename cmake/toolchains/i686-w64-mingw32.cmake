# Cross build for 32-bit Windows: the gauge modules as the simulator loads
# them. Nothing built here runs on this machine; the modules are checked
# statically.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)

set(GAUGE_MINGW_TRIPLE i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)

# Doubles in SSE2 registers: every operation rounded once to 64 bits, as in
# the native and 64-bit builds, whatever x87 control word the simulator's
# process has set (the x87 unit, the compiler's default here, rounds to the
# control word's precision with a wider exponent, and so rounds twice where a
# result is a denormal). Asks for a processor with SSE2: Pentium 4, Athlon
# 64 and later. The x87 unit still carries a double result back to the
# caller, loaded and stored whole. The simulator may call with a stack
# aligned to 4 bytes only: functions that want more align it themselves.
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse -mstackrealign")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse -mstackrealign")
