# Shared build helpers of the project.

# What each .ts file is refreshed from, one line a file ("<ts>|<inputs>"), so
# that a test can run lupdate as the target does.
set(MK_LUPDATE_INPUTS ${CMAKE_BINARY_DIR}/translations/lupdate-inputs.txt)
file(WRITE ${MK_LUPDATE_INPUTS} "")

# mk_add_translations(<target> <qm-name> <ts-prefix> [FOLDERS <dirs...>]
#                     [DIRECTORY <dir>] [EXCLUDE <dirs...>])
# Compiles the Chinese .ts files of a library into one <qm-name>.qm carried
# by <target> as ":/Translation/<qm-name>.qm", the path the main window
# installs it from. The .ts files live in resources/translations, one per
# code folder: <ts-prefix>_<folder>_zh_CN.ts for each of FOLDERS, or
# <ts-prefix>_zh_CN.ts for the whole of DIRECTORY (default: the library
# folder). Code under an EXCLUDE folder has a .ts file of its own and is left
# out of these. The `lupdate` target (not part of the default build)
# refreshes each .ts file from its folder's code, creating it when missing.
function(mk_add_translations target qm_name ts_prefix)
  cmake_parse_arguments(T "" "DIRECTORY" "FOLDERS;EXCLUDE" ${ARGN})
  set(ts_dir ${CMAKE_SOURCE_DIR}/resources/translations)
  set(excluded)
  foreach(dir ${T_EXCLUDE})
    get_filename_component(dir ${dir} ABSOLUTE)
    list(APPEND excluded ${dir})
  endforeach()
  set(pairs)
  if(T_DIRECTORY)
    get_filename_component(dir ${T_DIRECTORY} ABSOLUTE)
    list(APPEND pairs "${dir}|${ts_dir}/${ts_prefix}_zh_CN.ts")
  elseif(T_FOLDERS)
    foreach(folder ${T_FOLDERS})
      get_filename_component(folder ${folder} ABSOLUTE)
      get_filename_component(name ${folder} NAME)
      if(NOT IS_DIRECTORY ${folder})
        continue()
      endif()
      list(APPEND pairs "${folder}|${ts_dir}/${ts_prefix}_${name}_zh_CN.ts")
    endforeach()
  else()
    list(APPEND pairs "${CMAKE_CURRENT_SOURCE_DIR}|${ts_dir}/${ts_prefix}_zh_CN.ts")
  endif()

  if(NOT TARGET lupdate)
    add_custom_target(lupdate COMMENT "Refreshing the .ts files from the code")
  endif()
  set(ts_files)
  set(update_commands)
  foreach(pair ${pairs})
    string(REPLACE "|" ";" pair "${pair}")
    list(GET pair 0 folder)
    list(GET pair 1 ts)
    set(inputs ${folder})
    foreach(dir ${excluded})
      string(FIND "${dir}/" "${folder}/" at)
      if(at EQUAL 0)
        file(GLOB_RECURSE inputs CONFIGURE_DEPENDS ${folder}/*.cpp ${folder}/*.h ${folder}/*.ui)
        list(FILTER inputs EXCLUDE REGEX "^${dir}/")
        break()
      endif()
    endforeach()
    list(APPEND update_commands COMMAND Qt5::lupdate -silent -locations relative ${inputs} -ts ${ts})
    file(APPEND ${MK_LUPDATE_INPUTS} "${ts}|${inputs}\n")
    if(EXISTS ${ts})
      list(APPEND ts_files ${ts})
    endif()
  endforeach()
  add_custom_target(lupdate_${qm_name} ${update_commands} VERBATIM)
  add_dependencies(lupdate lupdate_${qm_name})
  # A .ts file added later joins at the next build.
  file(GLOB ts_seen CONFIGURE_DEPENDS ${ts_dir}/${ts_prefix}_*.ts)
  if(NOT ts_files)
    return()
  endif()

  set(out ${CMAKE_CURRENT_BINARY_DIR}/translations)
  set(qm ${out}/${qm_name}.qm)
  set(qrc ${out}/${qm_name}.qrc)
  set(rcc_src ${out}/qrc_${qm_name}.cpp)
  file(MAKE_DIRECTORY ${out})
  file(WRITE ${qrc}.in "<RCC>\n  <qresource prefix=\"/Translation\">\n    <file alias=\"${qm_name}.qm\">${qm}</file>\n  </qresource>\n</RCC>\n")
  configure_file(${qrc}.in ${qrc} COPYONLY)
  add_custom_command(OUTPUT ${qm}
    COMMAND Qt5::lrelease -silent ${ts_files} -qm ${qm}
    DEPENDS ${ts_files}
    COMMENT "Compiling ${qm_name}.qm" VERBATIM)
  add_custom_command(OUTPUT ${rcc_src}
    COMMAND Qt5::rcc --name ${qm_name} --output ${rcc_src} ${qrc}
    DEPENDS ${qm} ${qrc} VERBATIM)
  set_source_files_properties(${rcc_src} PROPERTIES GENERATED ON SKIP_AUTOGEN ON)
  target_sources(${target} PRIVATE ${rcc_src})
endfunction()

# mk_add_test(<name> SOURCES <files...> LIBS <libs...> [TIMEOUT <seconds>])
# One QtTest executable registered with CTest, run headless in its own
# temporary working folder. Its time-out (300 s unless given) is several
# times what it takes on a machine at a load of 30; QtTest's watchdog on a
# single test function follows it.
function(mk_add_test name)
  cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  # Tests of the pages and dialogs draw in the program's interface font.
  if(T_LIBS MATCHES "Z540(Shell|Editor|Settings|VariantText)")
    list(APPEND T_SOURCES ${CMAKE_SOURCE_DIR}/tests/support/MkTestInterfaceFont.cpp)
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE Qt5::Test ${T_LIBS})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_compile_definitions(${name} PRIVATE
    MK_TESTDATA_DIR="${CMAKE_SOURCE_DIR}/tests/data"
    MK_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    MK_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
  add_test(NAME ${name} COMMAND ${name})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  math(EXPR function_timeout_ms "${T_TIMEOUT} * 1000")
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;QTEST_FUNCTION_TIMEOUT=${function_timeout_ms}"
    TIMEOUT ${T_TIMEOUT})
endfunction()

# Unity build of the libraries. Parsing the Qt headers is most of what a
# source costs to compile, so the libraries compile their sources in the
# groups of cmake/unity-groups.txt, each group as one translation unit
# (mk_unity_build). A source in no group, such as one added since, compiles
# alone, so a new file never meets the file-local names of another; the
# sources of a group must keep their file-local names (anonymous
# namespaces, statics, macros) apart, and one that cannot is taken out of
# its group. Within a group each source is named MK_UNITY_ID, which keeps
# the logging categories of MkLogging.h apart. MK_UNITY_BUILD=OFF compiles
# every source alone.
option(MK_UNITY_BUILD "Compile the libraries' sources in the groups of cmake/unity-groups.txt" ON)
set(MK_UNITY_GROUPS ${CMAKE_CURRENT_LIST_DIR}/unity-groups.txt)
set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${MK_UNITY_GROUPS})
if(MK_UNITY_BUILD AND EXISTS ${MK_UNITY_GROUPS})
  # "group <name>" begins a group, each line after it names one of its
  # sources (from the repository root); "#" begins a comment.
  file(STRINGS ${MK_UNITY_GROUPS} lines)
  set(group "")
  foreach(line IN LISTS lines)
    string(STRIP "${line}" line)
    if(line MATCHES "^group[ \t]+([^ \t]+)$")
      set(group ${CMAKE_MATCH_1})
    elseif(NOT line STREQUAL "" AND NOT line MATCHES "^#" AND NOT group STREQUAL "")
      string(MAKE_C_IDENTIFIER "${line}" key)
      set(MK_UNITY_GROUP_${key} ${group})
    endif()
  endforeach()
endif()

# mk_unity_build(<targets...>)
# Compiles the targets' sources that cmake/unity-groups.txt groups as one
# translation unit a group; the others alone.
function(mk_unity_build)
  if(NOT MK_UNITY_BUILD)
    return()
  endif()
  foreach(target ${ARGN})
    get_target_property(sources ${target} SOURCES)
    foreach(source ${sources})
      get_filename_component(path ${source} ABSOLUTE)
      file(RELATIVE_PATH path ${CMAKE_SOURCE_DIR} ${path})
      string(MAKE_C_IDENTIFIER "${path}" key)
      if(DEFINED MK_UNITY_GROUP_${key})
        set_source_files_properties(${source} PROPERTIES UNITY_GROUP ${MK_UNITY_GROUP_${key}})
      endif()
    endforeach()
    set_target_properties(${target} PROPERTIES
      UNITY_BUILD ON UNITY_BUILD_MODE GROUP UNITY_BUILD_UNIQUE_ID MK_UNITY_ID)
  endforeach()
endfunction()
