# kavo_add_library(target DIR dir [DEPS lib...])
# One shared library from every .cpp directly in src/<dir>, made of an object library
# (<target>_objects) that the program also links whole (KAVO_PROGRAM_OBJECTS below). Every object
# of a folder is in its library, so a function defined twice in one layer stops the build, and a library links only when the layers beneath it
# supply all that it calls: a call up the layers fails the link of the layer itself. Nothing is made while the folder has no source yet, and dependencies that do not exist
# yet are left out, so the tree can grow folder by folder. Core folders never link Qt; only the Qt
# half of the platform, the display and the shell do.
# Clang's sanitizers leave their run-time to the program, so the libraries of the fuzz build may
# not insist on resolving every symbol themselves.
if(KAVO_FUZZ)
  set(KAVO_NO_UNDEFINED "")
else()
  set(KAVO_NO_UNDEFINED "LINKER:--no-undefined")
endif()

function(kavo_add_library target)
  cmake_parse_arguments(ARG "" "DIR" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${ARG_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_library(${target}_objects OBJECT ${sources})
  add_library(${target} SHARED $<TARGET_OBJECTS:${target}_objects>)
  set_target_properties(${target} PROPERTIES LINKER_LANGUAGE CXX)
  # A layer's calls to its own functions stay inside it: no look-up through the loader at start-up
  # or at the first call. Every call a layer makes is met by itself or by the layers beneath it
  # (--no-undefined): what only a higher layer or the program could give comes through a service.
  target_link_options(${target} PRIVATE "LINKER:-O1,-Bsymbolic-functions" ${KAVO_NO_UNDEFINED})
  target_include_directories(${target}_objects PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  foreach(dep IN LISTS ARG_DEPS)
    if(TARGET ${dep} OR NOT dep MATCHES "^kavo_")
      target_link_libraries(${target} PUBLIC ${dep})
      target_link_libraries(${target}_objects PUBLIC ${dep})
    endif()
    if(NOT dep MATCHES "^kavo_")
      set_property(GLOBAL APPEND PROPERTY KAVO_PROGRAM_LIBRARIES ${dep})
    endif()
  endforeach()
  set_property(GLOBAL APPEND PROPERTY KAVO_PROGRAM_OBJECTS $<TARGET_OBJECTS:${target}_objects>)
endfunction()

# kavo_add_shared_module(name DIR dir FROM layer... EXPORTS map [DEPS lib...])
# A library that other programs load, made of the objects of `layers` and of src/<dir>
# (<name>_objects, the objects the tests also link); not part of the program. It must resolve every
# symbol of ours itself (--no-undefined), binds its calls to its own copies, and exports only what
# the version script `map` names, so that it neither shows nor takes the names of the program that
# loads it.
function(kavo_add_shared_module name)
  cmake_parse_arguments(ARG "" "DIR;EXPORTS" "FROM;DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${ARG_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  set(objects)
  foreach(layer IN LISTS ARG_FROM)
    list(APPEND objects $<TARGET_OBJECTS:${layer}_objects>)
  endforeach()
  add_library(${name}_objects OBJECT ${sources})
  target_include_directories(${name}_objects PUBLIC ${PROJECT_SOURCE_DIR}/src)
  add_library(${name} SHARED $<TARGET_OBJECTS:${name}_objects> ${objects})
  set_target_properties(${name} PROPERTIES LINKER_LANGUAGE CXX LINK_DEPENDS ${ARG_EXPORTS})
  target_link_options(${name} PRIVATE "LINKER:--version-script=${ARG_EXPORTS}" ${KAVO_NO_UNDEFINED}
                      "LINKER:-Bsymbolic")
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
endfunction()

# KAVO_PROGRAM_OBJECTS: the objects of every layer made so far; KAVO_PROGRAM_LIBRARIES: the
# libraries outside ours that they call. The program links these itself (CMakeLists.txt).

include(GoogleTest)

# kavo_add_test_folder(name [RECORDING] [SHARDS n] DEPS lib...)
# One GoogleTest program per folder of tests/. RECORDING links the recording user services (core
# and display tests); shell tests install the shell's. The main is ours (tests/support/test_main.cpp):
# it puts the program's state back before each test, which each folder's program_state.cpp defines.
# CTest knows every case by itself ("<name>.<Suite>.<Case>"), so `ctest -R` runs one and `ctest -j`
# spreads them. What `make test` runs depends on SHARDS:
#  - SHARDS n: the whole program in n shards, each in one process with its cases in random order
#    (`--gtest_shuffle`, seed from GTEST_RANDOM_SEED), which shows a test that leans on another's
#    leftovers. The cases one by one carry the label "isolated" and are left to `ctest -L isolated`.
#  - no SHARDS (programs whose cases run the built program and take seconds each): the cases one by one.
function(kavo_add_test_folder name)
  cmake_parse_arguments(ARG "RECORDING" "SHARDS" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(tests_${name} ${sources})
  set(libs)
  foreach(dep IN LISTS ARG_DEPS)
    if(TARGET ${dep} OR NOT dep MATCHES "^kavo_")
      list(APPEND libs ${dep})
    endif()
  endforeach()
  if(ARG_RECORDING)
    list(APPEND libs kavo_test_recording)
  endif()
  target_link_libraries(tests_${name} PRIVATE ${libs} kavo_test_support)
  set(environment "QT_QPA_PLATFORM=offscreen;KAVO_TESTDATA=${PROJECT_SOURCE_DIR}/../shared/testdata")
  set(labels)
  if(ARG_SHARDS)
    set(labels isolated)
    foreach(shard RANGE 1 ${ARG_SHARDS})
      set(test tests_${name})
      if(ARG_SHARDS GREATER 1)
        set(test tests_${name}.${shard}of${ARG_SHARDS})
      endif()
      math(EXPR index "${shard} - 1")
      add_test(NAME ${test} COMMAND tests_${name} --gtest_shuffle)
      # A high cost starts the long runs first.
      set_tests_properties(${test} PROPERTIES LABELS shuffled COST 1000 ENVIRONMENT
        "${environment};GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${index}")
    endforeach()
  endif()
  # The cases get their properties from a script CTest reads after their list (a list-valued
  # property does not pass through the discovery's own PROPERTIES).
  gtest_discover_tests(tests_${name} TEST_PREFIX ${name}. DISCOVERY_TIMEOUT 120 NO_PRETTY_VALUES)
  set(case_properties "ENVIRONMENT [==[${environment}]==]")
  if(labels)
    string(APPEND case_properties " LABELS ${labels}")
  endif()
  set(script ${CMAKE_CURRENT_BINARY_DIR}/tests_${name}_case_properties.cmake)
  file(WRITE ${script} "if(tests_${name}_TESTS)\n"
    "  set_tests_properties(\${tests_${name}_TESTS} PROPERTIES ${case_properties})\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
endfunction()

# kavo_runtime_library(out libraries pattern): the shared object name (SONAME) of the first of
# `libraries` whose file name matches `pattern`, for a library the code opens by name when it first
# needs it instead of linking it (so start-up does not load it); its real path when it has none.
function(kavo_runtime_library out libraries pattern)
  foreach(lib IN LISTS libraries)
    if(NOT lib MATCHES "${pattern}" OR NOT EXISTS "${lib}")
      continue()
    endif()
    execute_process(COMMAND ${CMAKE_OBJDUMP} -p "${lib}" OUTPUT_VARIABLE headers ERROR_QUIET)
    if(headers MATCHES "SONAME[ \t]+([^ \t\n]+)")
      set(name "${CMAKE_MATCH_1}")
    else()
      get_filename_component(name "${lib}" REALPATH)
    endif()
    message(STATUS "${name} is opened when first needed")
    set(${out} "${name}" PARENT_SCOPE)
    return()
  endforeach()
  message(FATAL_ERROR "No shared library matching ${pattern} among: ${libraries}")
endfunction()
