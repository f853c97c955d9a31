cmake_minimum_required(VERSION 3.20)
# Fails when zedeveze.dll exports anything but the six entry points, or imports from a module
# outside the allowed list: Windows system DLLs (msvcrt.dll is the C runtime's base that MinGW
# links against, a system DLL) and the host-side modules.
# Usage: cmake -DOBJDUMP=... -DDLL=... -P check_exports.cmake
execute_process(COMMAND ${OBJDUMP} -p ${DLL} OUTPUT_VARIABLE dump RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "objdump failed on ${DLL}")
endif()

set(allowed_imports kernel32.dll user32.dll gdi32.dll comctl32.dll comdlg32.dll ole32.dll oleaut32.dll
    winhttp.dll shell32.dll advapi32.dll msvcrt.dll hostmm.dll dariviv.dll profkeep.dll)
string(REGEX MATCHALL "DLL Name: [^\n]+" import_lines "${dump}")
set(imports)
foreach(line ${import_lines})
  string(REGEX REPLACE "DLL Name: *" "" name "${line}")
  string(STRIP "${name}" name)
  string(TOLOWER "${name}" name)
  list(APPEND imports ${name})
  if(NOT name IN_LIST allowed_imports)
    message(SEND_ERROR "disallowed import: ${name}")
  endif()
endforeach()

string(REGEX MATCH "\\[Ordinal/Name Pointer\\] Table\n(([ \t]+\\[[ 0-9]+\\] [^\n]+\n)*)" table "${dump}")
string(REGEX MATCHALL "\\] [A-Za-z0-9_@?]+" export_lines "${CMAKE_MATCH_1}")
string(REPLACE "] " "" exports "${export_lines}")
list(SORT exports)
set(expected TambGetInfo TambGetVersion TambRelease TambRun TambSendNotify TambShowOptionsDialog)
if(NOT exports STREQUAL expected)
  message(SEND_ERROR "exports are [${exports}], expected [${expected}]")
endif()
message(STATUS "exports: ${exports}")
message(STATUS "imports: ${imports}")
