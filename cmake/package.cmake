# The operator's package, zedeveze-<version>-win32.zip (cpack, from a Release build; made by
# scripts/package.sh): the stripped plug-in, its debug information in zedeveze.dll.debug (named in
# the plug-in's debug link, so a debugger finds it beside the DLL) and the operator's guide.
set(package_dir ${CMAKE_BINARY_DIR}/package)
if(NOT CMAKE_OBJCOPY)
  find_program(CMAKE_OBJCOPY NAMES i686-w64-mingw32-objcopy REQUIRED)
endif()
add_custom_command(
  OUTPUT ${package_dir}/zedeveze.dll ${package_dir}/zedeveze.dll.debug
  COMMAND ${CMAKE_COMMAND} -E make_directory ${package_dir}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:zedeveze> ${package_dir}/zedeveze.full.dll
  COMMAND ${CMAKE_OBJCOPY} --only-keep-debug zedeveze.full.dll zedeveze.dll.debug
  COMMAND ${CMAKE_OBJCOPY} --strip-all --add-gnu-debuglink=zedeveze.dll.debug zedeveze.full.dll zedeveze.dll
  COMMAND ${CMAKE_COMMAND} -E rm zedeveze.full.dll
  WORKING_DIRECTORY ${package_dir}
  DEPENDS zedeveze
  VERBATIM)
add_custom_target(zedeveze_package_files DEPENDS ${package_dir}/zedeveze.dll ${package_dir}/zedeveze.dll.debug)

install(FILES ${package_dir}/zedeveze.dll ${package_dir}/zedeveze.dll.debug DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/docs/operator-guide.txt DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME zedeveze)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME zedeveze-${PROJECT_VERSION}-win32)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
include(CPack)
