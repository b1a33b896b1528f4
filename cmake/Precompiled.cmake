# Precompiled headers: the standard, glm and fmt headers nearly every file includes are parsed once per
# group of targets (engine and game, tests) instead of once per file. A compiler cache cannot store compiles
# that read a precompiled header, so AUTO leaves them off when a compiler launcher is set.
set(LONGSHOT_PCH AUTO CACHE STRING "Precompiled headers: ON, OFF, or AUTO (on unless a compiler launcher is set)")
set_property(CACHE LONGSHOT_PCH PROPERTY STRINGS AUTO ON OFF)
if(LONGSHOT_PCH STREQUAL "AUTO")
  if(CMAKE_CXX_COMPILER_LAUNCHER)
    set(longshot_use_pch OFF)
  else()
    set(longshot_use_pch ON)
  endif()
else()
  set(longshot_use_pch ${LONGSHOT_PCH})
endif()
message(STATUS "Precompiled headers: ${longshot_use_pch}")

# MathUtil.h comes in whole (not glm alone) so glm always sees the macros it sets.
set(LONGSHOT_PCH_LIBRARY
    <algorithm> <cmath> <cstdint> <functional> <memory> <string> <string_view> <unordered_map> <vector>
    <fmt/format.h> ${PROJECT_SOURCE_DIR}/engine/core/MathUtil.h)
set(LONGSHOT_PCH_TEST ${LONGSHOT_PCH_LIBRARY} <gtest/gtest.h> <gmock/gmock.h>)

# The first target of a group builds the header; the rest of the group reuses it (same flags throughout).
function(longshot_pch target group)
  if(NOT longshot_use_pch)
    return()
  endif()
  get_property(owner GLOBAL PROPERTY LONGSHOT_PCH_OWNER_${group})
  if(owner)
    target_precompile_headers(${target} REUSE_FROM ${owner})
  else()
    set_property(GLOBAL PROPERTY LONGSHOT_PCH_OWNER_${group} ${target})
    target_precompile_headers(${target} PRIVATE ${LONGSHOT_PCH_${group}})
  endif()
endfunction()
