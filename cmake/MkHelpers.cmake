# Shared build helpers of the project.

# mk_add_translations(<target> <qrc-prefix> <ts files...>)
# Compiles the .ts files to .qm and carries them as resources of <target>
# under ":/<qrc-prefix>/<name>.qm".
function(mk_add_translations target prefix)
  set(ts_files ${ARGN})
  set_source_files_properties(${ts_files} PROPERTIES
    OUTPUT_LOCATION ${CMAKE_CURRENT_BINARY_DIR}/translations)
  qt5_add_translation(qm_files ${ts_files})
  set(qrc ${CMAKE_CURRENT_BINARY_DIR}/${target}_translations.qrc)
  set(body "<RCC>\n  <qresource prefix=\"/${prefix}\">\n")
  foreach(qm ${qm_files})
    get_filename_component(name ${qm} NAME)
    string(APPEND body "    <file alias=\"${name}\">${qm}</file>\n")
  endforeach()
  string(APPEND body "  </qresource>\n</RCC>\n")
  # Written at configure time so that rcc's rule depends on the .qm files
  # (and so runs after lrelease has made them).
  file(WRITE ${qrc}.in "${body}")
  configure_file(${qrc}.in ${qrc} COPYONLY)
  qt5_add_resources(rcc_src ${qrc})
  target_sources(${target} PRIVATE ${rcc_src})
endfunction()

# mk_add_test(<name> SOURCES <files...> LIBS <libs...>)
# One QtTest executable registered with CTest, run headless in its own
# temporary working folder.
function(mk_add_test name)
  cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE Qt5::Test ${T_LIBS})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_compile_definitions(${name} PRIVATE
    MK_TESTDATA_DIR="${CMAKE_SOURCE_DIR}/../shared/testdata"
    MK_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  add_test(NAME ${name} COMMAND ${name})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8"
    TIMEOUT ${T_TIMEOUT})
endfunction()
