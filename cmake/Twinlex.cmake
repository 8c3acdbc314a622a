include(GoogleTest)

# twinlex_warnings(target): our own warning set, as errors.
function(twinlex_warnings target)
  target_compile_options(${target} PRIVATE ${TWINLEX_WARNINGS})
endfunction()

# twinlex_program(name CORE core SOURCES a.cpp ... LIBS lib ...): a program whose code lives in a static core
# library (which its tests and benchmarks link too), built from the sources and linked to the libraries, and
# whose own main.cpp only calls into that core.
function(twinlex_program name)
  cmake_parse_arguments(P "" "CORE" "SOURCES;LIBS" ${ARGN})
  add_library(${P_CORE} STATIC ${P_SOURCES})
  target_include_directories(${P_CORE} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${P_CORE} PUBLIC ${P_LIBS})
  twinlex_warnings(${P_CORE})
  add_executable(${name} main.cpp)
  target_link_libraries(${name} PRIVATE ${P_CORE})
  twinlex_warnings(${name})
endfunction()

# twinlex_bench(name SOURCES a.cpp ... LIBS lib ...): a benchmark program, built in build/bench (not in the
# program folder). Callers build it only when TWINLEX_BENCHMARKS is on.
function(twinlex_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  target_link_libraries(${name} PRIVATE ${B_LIBS})
  twinlex_warnings(${name})
endfunction()

# twinlex_test(name SOURCES a.cpp b.cpp LIBS lib1 lib2): a GoogleTest binary whose cases ctest runs one by one.
# With TWINLEX_UNITY_TESTS its sources compile as one unit, so names at file scope must differ between them.
# Tests run in build/tests with the offscreen Qt platform; TWINLEX_BIN_DIR (the program folder) and
# TWINLEX_SOURCE_DIR are set in their environment unless the caller set them (cmake/test_env.cpp).
function(twinlex_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES} ${PROJECT_SOURCE_DIR}/cmake/test_env.cpp)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  set_source_files_properties(${PROJECT_SOURCE_DIR}/cmake/test_env.cpp TARGET_DIRECTORY ${name} PROPERTIES
    COMPILE_DEFINITIONS "TWINLEX_TEST_BIN_DIR=\"${TWINLEX_BIN_DIR}\";TWINLEX_TEST_SOURCE_DIR=\"${PROJECT_SOURCE_DIR}\"")
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  twinlex_warnings(${name})
  if(TWINLEX_UNITY_TESTS)
    # One compile of all the program's sources together: most of a test file's compile time is reading the same
    # framework headers, once per program instead of once per file. A fixture in an unnamed namespace is then a
    # type of an included file, which GCC reports (-Wsubobject-linkage) though nothing is shared between programs.
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 0)
    target_compile_options(${name} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  endif()
  add_dependencies(${name} twinlex_data)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
               TIMEOUT 300)
endfunction()

# twinlex_fuzzer(name SOURCES f.cpp LIBS ... [SEEDS dir]): a fuzz target defining LLVMFuzzerTestOneInput.
# Under clang with TWINLEX_FUZZ it is a libFuzzer binary; otherwise it links a replay driver that feeds it each
# file named on its command line, and ctest replays the seed folder through it, so the target keeps building
# and its seeds keep passing in every build (the sanitizer build included).
function(twinlex_fuzzer name)
  cmake_parse_arguments(F "" "SEEDS" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${F_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  twinlex_warnings(${name})
  if(TWINLEX_FUZZ AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  else()
    target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/fuzz_replay_main.cpp)
    if(F_SEEDS)
      add_test(NAME ${name}_seeds COMMAND ${name} ${F_SEEDS})
    endif()
  endif()
endfunction()
