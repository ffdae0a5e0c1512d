# Nearly every file includes the standard library, fmt and the JSON library, and every test gtest:
# parsing them once per target instead of once per file is much of what a build costs. The headers are
# only added in front of each file; every file still includes what it uses and compiles on its own
# (`cmake -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON` builds without them).
set(EDGEWISE_PCH_HEADERS
  <algorithm> <array> <atomic> <chrono> <cmath> <cstdint> <cstring> <filesystem> <fstream> <functional>
  <iostream> <map> <memory> <mutex> <optional> <set> <sstream> <stdexcept> <string> <string_view>
  <thread> <unordered_map> <utility> <variant> <vector>
  <fmt/format.h> <nlohmann/json.hpp>)
set(EDGEWISE_TEST_PCH_HEADERS ${EDGEWISE_PCH_HEADERS} <gtest/gtest.h> <gmock/gmock.h>)

# Gives `target` the precompiled headers (the tests' set with TEST). With FROM, it takes those of that
# target instead of making its own: the compiler accepts them only when both compile with the same
# macros, which -Winvalid-pch and the warnings-as-errors build check.
function(edgewise_precompile target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "TEST" "FROM" "")
  if(arg_FROM)
    target_precompile_headers(${target} REUSE_FROM ${arg_FROM})
  elseif(arg_TEST)
    target_precompile_headers(${target} PRIVATE ${EDGEWISE_TEST_PCH_HEADERS})
  else()
    target_precompile_headers(${target} PRIVATE ${EDGEWISE_PCH_HEADERS})
  endif()
endfunction()
