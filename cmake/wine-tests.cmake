# zedeveze_wine_test(NAME SOURCES ... [LIBS ...] [TIMEOUT s] [DPI n ...])
# A GoogleTest program run through Wine, once in an English and once in a Russian locale
# (Wine takes the ANSI code page and the separators from LANG / LC_ALL): tests NAME.en, NAME.ru.
# Each DPI given adds NAME_dpiN.en and NAME_dpiN.ru: the same program in the companion of the
# current Wine prefix whose screen has N dots per inch (scripts/wine-run-dpi.sh, "$WINEPREFIX-dpiN",
# made once), on the display already set, with ZEDEVEZE_TEST_DPI=N telling the program what to
# expect.
function(zedeveze_wine_test name)
  cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS;DPI" ${ARGN})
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
    foreach(dpi ${T_DPI})
      add_test(NAME ${name}_dpi${dpi}.${tag}
               COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/wine-run-dpi.sh ${dpi} $<TARGET_FILE:${name}>)
      set_tests_properties(${name}_dpi${dpi}.${tag} PROPERTIES
        ENVIRONMENT "LANG=${loc};LC_ALL=${loc};ZEDEVEZE_TEST_DPI=${dpi}"
        TIMEOUT ${T_TIMEOUT}
        WORKING_DIRECTORY $<TARGET_FILE_DIR:${name}>)
    endforeach()
  endforeach()
endfunction()
