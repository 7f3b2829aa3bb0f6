# kavo_add_folder(name [DEPS lib...] [QT])
# One static library per folder of src/, named kavo_<name>, from every .cpp in that folder.
# Core folders must not pass QT: their code never sees a Qt header.
function(kavo_add_folder name)
  cmake_parse_arguments(ARG "QT" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${name}/*.cpp)
  add_library(kavo_${name} STATIC ${sources})
  target_include_directories(kavo_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(kavo_${name} PUBLIC ${ARG_DEPS})
endfunction()

# kavo_add_test_folder(name DEPS lib...)
# One GoogleTest program per folder of tests/, registered with CTest as tests_<name>.
function(kavo_add_test_folder name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.cpp)
  add_executable(tests_${name} ${sources})
  target_link_libraries(tests_${name} PRIVATE ${ARG_DEPS} kavo_test_support GTest::gmock GTest::gtest_main)
  add_test(NAME tests_${name} COMMAND tests_${name})
  set_tests_properties(tests_${name} PROPERTIES ENVIRONMENT
    "QT_QPA_PLATFORM=offscreen;KAVO_TESTDATA=${PROJECT_SOURCE_DIR}/../shared/testdata")
endfunction()
