# What `cmake --install` (and `make install PREFIX=...`) puts where:
#   <prefix>/lib/kavo/      the program folder: kavo, its printer module, KAVO.INI, DATA/ (the example
#                           FID and the shipped shift tables), MAC/ (the macros), manual/ (the manual),
#                           and libQEL.so, by which the program loads the coder; KAVO.INI and the
#                           files of DATA/ and MAC/ that the site changed are kept (the shipped ones
#                           beside them as <name>.shipped)
#   <prefix>/bin/kavo       a link to the program (which finds its folder through the link)
#   <prefix>/lib/           libMorvex.so and libQEL.so with their sonames, and their pkg-config files
#   <prefix>/include/       morvex.h and qel.h
include(GNUInstallDirs)
set(KAVO_PROGRAM_FOLDER ${CMAKE_INSTALL_LIBDIR}/kavo)
set(bin ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})

if(TARGET kavo)
  install(TARGETS kavo RUNTIME DESTINATION ${KAVO_PROGRAM_FOLDER})
  install(TARGETS kavo_printer LIBRARY DESTINATION ${KAVO_PROGRAM_FOLDER})
  # The settings, tables and macros a site may change are kept when it has (install_site_files.cmake).
  function(kavo_install_site_files folder record)
    install(CODE "
      set(program_folder \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${KAVO_PROGRAM_FOLDER}\")
      set(KAVO_SITE_FOLDER \"\${program_folder}${folder}\")
      set(KAVO_SITE_RECORD \"\${program_folder}/.shipped-${record}.sha256\")
      set(KAVO_SITE_FILES \"${ARGN}\")
      include(\"${PROJECT_SOURCE_DIR}/cmake/install_site_files.cmake\")")
  endfunction()
  file(GLOB shipped_tables CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/DATA/*)
  kavo_install_site_files("" settings ${bin}/KAVO.INI)
  kavo_install_site_files("/DATA" tables ${bin}/DATA/example.fid ${shipped_tables})
  file(GLOB shipped_macros CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/MAC/*.mac)
  kavo_install_site_files("/MAC" macros ${PROJECT_SOURCE_DIR}/src/resources/demo.mac ${shipped_macros})
  install(DIRECTORY ${bin}/manual/ DESTINATION ${KAVO_PROGRAM_FOLDER}/manual)
  install(CODE "
    set(link \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/kavo\")
    file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
    file(REMOVE \"\${link}\")
    file(RELATIVE_PATH target \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\"
         \"\${CMAKE_INSTALL_PREFIX}/${KAVO_PROGRAM_FOLDER}/kavo\")
    file(CREATE_LINK \"\${target}\" \"\${link}\" SYMBOLIC)
    message(STATUS \"Installing: \${link} -> \${target}\")")
endif()

file(RELATIVE_PATH KAVO_PC_TO_PREFIX ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/pkgconfig ${CMAKE_INSTALL_PREFIX})
foreach(library Morvex QEL)
  if(NOT TARGET ${library})
    continue()
  endif()
  string(TOLOWER ${library} lower)
  set_target_properties(${library} PROPERTIES VERSION 1.0.0 SOVERSION 1)
  install(TARGETS ${library} LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
  configure_file(${PROJECT_SOURCE_DIR}/cmake/pkgconfig/${lower}.pc.in ${CMAKE_BINARY_DIR}/pkgconfig/${lower}.pc @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/pkgconfig/${lower}.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endforeach()
if(TARGET Morvex)
  install(FILES ${PROJECT_SOURCE_DIR}/src/importlib/morvex.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
endif()
if(TARGET QEL)
  install(FILES ${PROJECT_SOURCE_DIR}/src/coderlib/qel.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
  # The program loads the coder from its own folder under this name.
  install(CODE "
    set(folder \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${KAVO_PROGRAM_FOLDER}\")
    file(MAKE_DIRECTORY \"\${folder}\")
    file(RELATIVE_PATH target \"\${CMAKE_INSTALL_PREFIX}/${KAVO_PROGRAM_FOLDER}\"
         \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/libQEL.so.1\")
    file(REMOVE \"\${folder}/libQEL.so\")
    file(CREATE_LINK \"\${target}\" \"\${folder}/libQEL.so\" SYMBOLIC)")
endif()
