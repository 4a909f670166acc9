# Draws the built-in panel at rest, in a steady cruise, with every reading
# at its full scale and with every variable at the low end of its range; and
# every gauge alone, four times its size, with each host variable it reads at
# the low end and at the high end of its range: the pictures a review of the
# artwork starts from. Variables are named by their catalogue names, and the
# gauges, the variables each reads and their ranges come from `panelhost
# list --json` (the variable catalogue), so nothing here names a variable by
# its number.
#
#   cmake -DPANELHOST=... -DMODULES=... -DOUT=... -P art_sheets.cmake
#
# writes OUT/gauges_zero.png, gauges_mid.png, gauges_full.png,
# gauges_low.png and OUT/gauge_ends/NAME_low.png, NAME_high.png, NAME being
# the gauge's reference with every character other than a letter or a digit
# made an underscore.
foreach(required PANELHOST MODULES OUT)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "art_sheets.cmake needs -D${required}=...")
  endif()
endforeach()

execute_process(COMMAND ${PANELHOST} --modules ${MODULES} list --json
                OUTPUT_VARIABLE catalogue RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "panelhost list --json failed")
endif()

# The --set or --set-int argument that puts variable `index` at `end` (low or
# high), appended to `out`.
function(variable_setting index end out)
  string(JSON id GET "${catalogue}" variables ${index} id)
  string(JSON coding GET "${catalogue}" variables ${index} coding)
  string(JSON value GET "${catalogue}" variables ${index} ${end})
  if(coding STREQUAL "float")
    set(option --set)
  else()
    set(option --set-int)
    string(REGEX REPLACE "\\.0*$" "" value "${value}")
  endif()
  set(${out} ${${out}} ${option} "${id}=${value}" PARENT_SCOPE)
endfunction()

string(JSON variable_count LENGTH "${catalogue}" variables)
math(EXPR last_variable "${variable_count} - 1")

# The --set or --set-int argument for "NAME=VALUE", the variable found by its
# catalogue name, appended to `out`.
function(named_setting text out)
  string(FIND "${text}" "=" equals REVERSE)
  string(SUBSTRING "${text}" 0 ${equals} name)
  math(EXPR after "${equals} + 1")
  string(SUBSTRING "${text}" ${after} -1 value)
  foreach(v RANGE ${last_variable})
    string(JSON known GET "${catalogue}" variables ${v} name)
    if(known STREQUAL name)
      string(JSON id GET "${catalogue}" variables ${v} id)
      string(JSON coding GET "${catalogue}" variables ${v} coding)
      if(coding STREQUAL "float")
        set(option --set)
      else()
        set(option --set-int)
      endif()
      set(${out} ${${out}} ${option} "${id}=${value}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "art_sheets.cmake: no host variable is named \"${name}\"")
endfunction()

# The whole panel drawn with the settings given, into OUT/NAME.png.
function(draw_panel name)
  set(settings)
  foreach(text IN LISTS ARGN)
    named_setting("${text}" settings)
  endforeach()
  execute_process(COMMAND ${PANELHOST} --modules ${MODULES} render ${settings} -o ${OUT}/${name}.png
                  RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "panelhost render failed for ${name}")
  endif()
endfunction()

# At rest: nothing set.
draw_panel(gauges_zero)

# A steady cruise.
draw_panel(gauges_mid
  "airspeed=189" "vertical speed=256" "turn ball=-8" "turn rate=500" "altitude=2500" "pitch=2" "bank=6"
  "magnetic compass heading=95" "radio compass bearing=40" "clock hours=10" "clock minutes=25"
  "fuel right tank=132" "fuel left tank=132" "engine 0 rpm=1750" "engine 1 rpm=1750"
  "engine 0 manifold pressure=1900" "engine 1 manifold pressure=1900"
  "engine 0 oil temperature=600" "engine 1 oil temperature=600"
  "engine 0 radiator temperature=600" "engine 1 radiator temperature=600"
  "engine 0 oil pressure=10240" "engine 1 oil pressure=10240"
  "engine 0 fuel pressure=3072" "engine 1 fuel pressure=3072"
  "engine 0 lever, first pair=8192" "engine 1 lever, first pair=8192"
  "engine 0 lever, second pair=8192" "engine 1 lever, second pair=8192"
  "engine 0 lever, third pair=8192" "engine 1 lever, third pair=8192"
  "bomb bay doors=8192" "master battery=1" "ammunition, inner guns=300" "ammunition, outer guns=250"
  "engine 0 ignition, first switch=1" "engine 0 ignition, second switch=1"
  "engine 1 ignition, first switch=1" "engine 1 ignition, second switch=1"
  "autopilot, upper right switch=1" "autopilot, upper left switch=1"
  "fuel tank selection=1")

# Every reading at its full scale, every switch on.
draw_panel(gauges_full
  "airspeed=486" "vertical speed=10240" "turn ball=127" "turn rate=3600" "altitude=29999" "pitch=10" "bank=30"
  "magnetic compass heading=359" "radio compass bearing=359" "clock hours=11" "clock minutes=59"
  "fuel right tank=264" "fuel left tank=264" "engine 0 rpm=3500" "engine 1 rpm=3500"
  "engine 0 manifold pressure=3811" "engine 1 manifold pressure=3811"
  "engine 0 oil temperature=708" "engine 1 oil temperature=708"
  "engine 0 radiator temperature=708" "engine 1 radiator temperature=708"
  "engine 0 oil pressure=20480" "engine 1 oil pressure=20480"
  "engine 0 fuel pressure=6144" "engine 1 fuel pressure=6144"
  "engine 0 lever, first pair=16384" "engine 1 lever, first pair=16384"
  "engine 0 lever, second pair=16384" "engine 1 lever, second pair=16384"
  "engine 0 lever, third pair=16384" "engine 1 lever, third pair=16384"
  "bomb bay doors=16383" "master battery=1" "fuel warning=1" "ammunition, inner guns=400" "ammunition, outer guns=350"
  "engine 0 ignition, first switch=1" "engine 0 ignition, second switch=1"
  "engine 1 ignition, first switch=1" "engine 1 ignition, second switch=1"
  "autopilot, upper right switch=1" "autopilot, upper left switch=1"
  "autopilot, lower left switch=1" "autopilot, lower right switch=1"
  "fuel tank selection=3")

# The whole panel with every variable at its low end.
set(all_low)
foreach(v RANGE ${last_variable})
  variable_setting(${v} low all_low)
endforeach()
file(MAKE_DIRECTORY ${OUT}/gauge_ends)
execute_process(COMMAND ${PANELHOST} --modules ${MODULES} render ${all_low} -o ${OUT}/gauges_low.png
                RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "panelhost render failed for the panel at the low ends")
endif()

# Each gauge alone at both ends of the variables it reads.
string(JSON gauge_count LENGTH "${catalogue}" gauges)
math(EXPR last_gauge "${gauge_count} - 1")
foreach(g RANGE ${last_gauge})
  string(JSON reference GET "${catalogue}" gauges ${g} reference)
  string(MAKE_C_IDENTIFIER "${reference}" file)
  foreach(end low high)
    set(settings)
    foreach(v RANGE ${last_variable})
      string(JSON readers GET "${catalogue}" variables ${v} read_by)
      string(JSON reader_count LENGTH "${readers}")
      if(reader_count EQUAL 0)
        continue()
      endif()
      math(EXPR last_reader "${reader_count} - 1")
      foreach(r RANGE ${last_reader})
        string(JSON reader GET "${readers}" ${r})
        if(reader STREQUAL reference)
          variable_setting(${v} ${end} settings)
        endif()
      endforeach()
    endforeach()
    execute_process(COMMAND ${PANELHOST} --modules ${MODULES} render "${reference}" ${settings} --zoom 4
                            -o ${OUT}/gauge_ends/${file}_${end}.png
                    OUTPUT_QUIET RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "panelhost render failed for ${reference} at its ${end} ends")
    endif()
  endforeach()
endforeach()
