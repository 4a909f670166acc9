# Draws every gauge alone, four times its size, with each host variable it
# reads at the low end and at the high end of its range, and the whole panel
# with every variable at its low end: the pictures a review of the artwork
# starts from. The gauges, the variables each reads and their ranges come
# from `panelhost list --json` (the variable catalogue), so nothing here
# names a gauge or a number.
#
#   cmake -DPANELHOST=... -DMODULES=... -DOUT=... -P gauge_ends.cmake
#
# writes OUT/gauges_low.png and OUT/gauge_ends/NAME_low.png, NAME_high.png,
# NAME being the gauge's reference with every character other than a letter
# or a digit made an underscore.
foreach(required PANELHOST MODULES OUT)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "gauge_ends.cmake needs -D${required}=...")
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
