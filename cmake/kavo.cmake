# kavo_add_library(target DIR dir [DEPS lib...])
# One static library from every .cpp directly in src/<dir>. Nothing is made while the folder has
# no source yet, and dependencies that do not exist yet are left out, so the tree can grow folder
# by folder. Core folders never link Qt; only the Qt half of the platform and the shell do.
function(kavo_add_library target)
  cmake_parse_arguments(ARG "" "DIR" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${ARG_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  foreach(dep IN LISTS ARG_DEPS)
    if(TARGET ${dep} OR NOT dep MATCHES "^kavo_")
      target_link_libraries(${target} PUBLIC ${dep})
    endif()
  endforeach()
endfunction()

# kavo_add_test_folder(name [RECORDING] DEPS lib...)
# One GoogleTest program per folder of tests/, registered with CTest as tests_<name>. RECORDING
# links the recording user services (core and display tests); shell tests install the shell's. The
# main is ours (tests/support/test_main.cpp): each folder defines its program_state.cpp.
function(kavo_add_test_folder name)
  cmake_parse_arguments(ARG "RECORDING" "" "DEPS" ${ARGN})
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
  add_test(NAME tests_${name} COMMAND tests_${name})
  set_tests_properties(tests_${name} PROPERTIES ENVIRONMENT
    "QT_QPA_PLATFORM=offscreen;KAVO_TESTDATA=${PROJECT_SOURCE_DIR}/../shared/testdata")
endfunction()
