# zedeveze_wine_test(NAME SOURCES ... [LIBS ...] [TIMEOUT s])
# A GoogleTest program run through Wine, once in an English and once in a Russian locale
# (Wine takes the ANSI code page and the separators from LANG / LC_ALL).
function(zedeveze_wine_test name)
  cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} gmock gtest_main)
  foreach(loc en_US.UTF-8 ru_RU.UTF-8)
    string(SUBSTRING ${loc} 0 2 tag)
    add_test(NAME ${name}.${tag} COMMAND ${name})
    set_tests_properties(${name}.${tag} PROPERTIES
      ENVIRONMENT "LANG=${loc};LC_ALL=${loc}"
      TIMEOUT ${T_TIMEOUT}
      WORKING_DIRECTORY $<TARGET_FILE_DIR:${name}>)
  endforeach()
endfunction()
