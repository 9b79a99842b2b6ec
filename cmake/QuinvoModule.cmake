# quinvo_module(<name>
#   [DEPS libs...]          public link dependencies of the library (its headers include theirs)
#   [PRIVATE_DEPS libs...]  link dependencies only its sources use
#   [TEST_DEPS libs...]     extra link dependencies of the test executable
#   [TEST_MAIN target]      library providing main() for the tests (default: gtest_main)
#   [TEST_ENV VAR=value...] environment of every test of the module
#   [LABELS labels...]      CTest labels (the module name is always one)
#   [EXTRA_SOURCES files...])
#
# Sources are the *.cpp files of the folder and of its forms/ and data/
# sub-folders (the layout of a feature folder); files named *_test.cpp and the
# folder tests/ build the module's test executable <name>_tests; files named
# *_bench.cpp build <name>_bench with Google Benchmark.

option(QUINVO_TEST_PCH "Compile the test programs with one shared precompiled header" ON)

# The one target that makes the tests' precompiled header.
function(quinvo_test_pch)
  if(TARGET quinvo_test_pch)
    return()
  endif()
  set(src ${PROJECT_BINARY_DIR}/quinvo_test_pch.cpp)
  if(NOT EXISTS ${src})
    file(WRITE ${src} "// The tests' precompiled header is made beside this unit.\nint main() { return 0; }\n")
  endif()
  add_executable(quinvo_test_pch ${src})
  target_link_libraries(quinvo_test_pch PRIVATE GTest::gtest GTest::gmock)
  if(QUINVO_SANITIZE)
    target_compile_options(quinvo_test_pch PRIVATE -O0 -fno-sanitize=all)
  endif()
  target_compile_options(quinvo_test_pch PRIVATE -fPIC)
  # Without the time stamp in it, the compiler cache can keep the units that
  # use it (with the sloppiness CMakeLists.txt gives the cache).
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    target_compile_options(quinvo_test_pch PRIVATE "SHELL:-Xclang -fno-pch-timestamp")
  endif()
  target_compile_definitions(quinvo_test_pch PRIVATE
    QUINVO_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    QUINVO_BINARY_DIR="${PROJECT_BINARY_DIR}")
  target_precompile_headers(quinvo_test_pch PRIVATE
    <gtest/gtest.h> <gmock/gmock.h> <nlohmann/json.hpp>
    <algorithm> <chrono> <filesystem> <fstream> <functional> <map> <memory>
    <optional> <regex> <set> <sstream> <string> <variant> <vector>)
endfunction()

function(quinvo_module name)
  cmake_parse_arguments(M "" "TEST_MAIN" "DEPS;PRIVATE_DEPS;TEST_DEPS;TEST_ENV;LABELS;EXTRA_SOURCES" ${ARGN})
  set(dir ${CMAKE_CURRENT_SOURCE_DIR})
  file(GLOB srcs CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/forms/*.cpp ${dir}/data/*.cpp)
  file(GLOB tests CONFIGURE_DEPENDS ${dir}/*_test.cpp ${dir}/tests/*.cpp)
  file(GLOB benches CONFIGURE_DEPENDS ${dir}/*_bench.cpp)
  if(tests)
    list(REMOVE_ITEM srcs ${tests})
  endif()
  if(benches)
    list(REMOVE_ITEM srcs ${benches})
  endif()
  list(APPEND srcs ${M_EXTRA_SOURCES})
  if(QUINVO_SANITIZE)
    # Screens compile without optimisation in the sanitizer tree: they are a
    # fifth of its compile time and little of its run time (the sanitizers
    # still check them).
    file(GLOB form_srcs CONFIGURE_DEPENDS ${dir}/forms/*.cpp)
    if(form_srcs)
      set_source_files_properties(${form_srcs} PROPERTIES COMPILE_OPTIONS -O0)
    endif()
  endif()
  if(srcs)
    # The sanitizer tree builds its libraries shared (QUINVO_SHARED_MODULES):
    # each library's code is then on disk once instead of once in every one of
    # the ~140 programs that link it, and a test program links in a moment.
    # The test-support libraries stay static: they carry GoogleTest, which
    # must be in the program once.
    if(QUINVO_SHARED_MODULES AND NOT name MATCHES "_testing$")
      add_library(${name} SHARED ${srcs})
      # The same compile line as the static library's, so the compiler cache
      # serves both trees alike.
      set_target_properties(${name} PROPERTIES DEFINE_SYMBOL "")
    else()
      add_library(${name} STATIC ${srcs})
    endif()
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${M_DEPS} PRIVATE ${M_PRIVATE_DEPS})
    if(name MATCHES "_testing$")
      # The test-support libraries find the tests' output folder as the
      # tests do (platform/base/testing/test_output.h).
      target_compile_definitions(${name} PRIVATE QUINVO_BINARY_DIR="${PROJECT_BINARY_DIR}")
    endif()
    if(QUINVO_SHARED_MODULES)
      # Whoever links a shared library also links its private dependencies
      # (as a static one's do): its tests and programs may call them too.
      foreach(dep IN LISTS M_PRIVATE_DEPS)
        target_link_libraries(${name} INTERFACE "$<LINK_ONLY:${dep}>")
      endforeach()
    endif()
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${M_DEPS} ${M_PRIVATE_DEPS})
  endif()

  if(tests AND QUINVO_BUILD_TESTS)
    add_executable(${name}_tests ${tests})
    if(M_TEST_MAIN)
      set(main ${M_TEST_MAIN})
    else()
      set(main GTest::gtest_main)
    endif()
    target_link_libraries(${name}_tests PRIVATE ${name} ${M_TEST_DEPS} ${main} GTest::gtest GTest::gmock)
    if(QUINVO_SANITIZE)
      # The tests' own sources are compiled without optimisation and without
      # the sanitizers' and the fuzzer's instrumentation (about 40 % less
      # compile time for them): the code under test keeps all of it, and the
      # program still links the sanitizers' run-time.
      target_compile_options(${name}_tests PRIVATE -O0 -fno-sanitize=all)
    endif()
    target_compile_definitions(${name}_tests PRIVATE
      QUINVO_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
      QUINVO_BINARY_DIR="${PROJECT_BINARY_DIR}")
    # The test framework and the standard headers most tests use come from
    # one precompiled header made once for every test program (its options
    # are the tests' own; a third to a half of a test file's compile time
    # was parsing and instantiating them).
    if(QUINVO_TEST_PCH)
      quinvo_test_pch()
      # Qt's targets ask for position-independent code: every test program
      # is compiled so, to share the one header.
      target_compile_options(${name}_tests PRIVATE -fPIC)
      target_precompile_headers(${name}_tests REUSE_FROM quinvo_test_pch)
    endif()
    # Every test has its own program root below the test output, so nothing
    # falls back to the user's own folder tree (~/.local/share/Quinvo); a
    # module's TEST_ENV may name another.
    set(env QUINVO_TEST_OUTPUT=${PROJECT_BINARY_DIR}/test-output
            QUINVO_ROOT=${PROJECT_BINARY_DIR}/test-output/root/${name}
            QUINVO_CACHE=${PROJECT_BINARY_DIR}/test-output/cache/${name} ${M_TEST_ENV})
    # The discovered tests take their properties as one flat list, so a list
    # value (several variables, several labels) would come apart there: the
    # environment goes through "cmake -E env" in front of every run instead,
    # and the module's labels are one text.
    set_target_properties(${name}_tests PROPERTIES CROSSCOMPILING_EMULATOR "${CMAKE_COMMAND};-E;env;${env}")
    # Tests that read the published schema sets or the reference tables
    # (directly or through a family's testing library) carry the label
    # "outside_sets": the test command runs them once more without those
    # folders, where they must skip, not fail.
    set(labels_list ${name} ${M_LABELS})
    # The fixtures of the tests' folder count as their tests.
    file(GLOB test_headers CONFIGURE_DEPENDS ${dir}/tests/*.h)
    foreach(t IN LISTS tests test_headers)
      file(STRINGS ${t} uses_sets REGEX "schema_sets\\.h|reference_data\\.h|(nfe|cte|mdfe|nfse)/testing/")
      if(uses_sets)
        list(APPEND labels_list outside_sets)
        break()
      endif()
    endforeach()
    string(REPLACE ";" "," labels "${labels_list}")
    gtest_discover_tests(${name}_tests
      DISCOVERY_MODE PRE_TEST
      WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
      PROPERTIES LABELS "${labels}")
  endif()

  if(benches AND QUINVO_BUILD_BENCHMARKS)
    # Every benchmark runs with the memory handling of the program.
    add_executable(${name}_bench ${PROJECT_SOURCE_DIR}/src/platform/os/benchmark/program_memory.cpp ${benches})
    target_link_libraries(${name}_bench PRIVATE ${name} ${M_TEST_DEPS} quinvo_os benchmark::benchmark
      benchmark::benchmark_main)
    target_compile_definitions(${name}_bench PRIVATE
      QUINVO_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
      QUINVO_BINARY_DIR="${PROJECT_BINARY_DIR}")
  endif()
endfunction()

# quinvo_link_whole(<program> libs...)
#
# Links every object of the libraries into the program, so that the forms
# that register themselves (core/forms/module_registry.h) are all there even
# when no code names them.
function(quinvo_link_whole program)
  # One option for all of them: CMake folds repeated link options into one,
  # which would leave every library but the first linked as a plain archive.
  set(files)
  foreach(lib IN LISTS ARGN)
    list(APPEND files "$<TARGET_FILE:${lib}>")
    add_dependencies(${program} ${lib})
  endforeach()
  list(JOIN files " " files)
  target_link_options(${program} PRIVATE "SHELL:-Wl,--whole-archive ${files} -Wl,--no-whole-archive")
  target_link_libraries(${program} PRIVATE ${ARGN})
endfunction()
